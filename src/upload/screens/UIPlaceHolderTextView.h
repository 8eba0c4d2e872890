#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>

namespace tendril {

// A multi-line text view that shows a grey hint while it is empty. The hint is a label
// (tag 999) at (8, 8), as wide as the view less 16, behind the text; it shows (alpha 1)
// while the text is empty and hides (alpha 0) as soon as there is text, following the
// view's own text-change notifications and text set by code.
class UIPlaceHolderTextView : public platform::TextView {
public:
    static constexpr int placeHolderTag = 999;

    explicit UIPlaceHolderTextView(platform::Rect frame = {});
    ~UIPlaceHolderTextView() override;
    const char* className() const override { return "UIPlaceHolderTextView"; }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    platform::Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(platform::Color color);
    // Null until a non-empty placeholder has been set.
    platform::Label* placeHolderLabel() const { return placeHolderLabel_.get(); }

    // Text set by code posts no change notification; the hint follows it here.
    void setText(std::string text);

    // A touch in an editable view is the view's own: it must not travel on to a control
    // behind it (a background that closes the keyboard when tapped).
    void touchesBegan(const platform::Touch& touch) override;
    void touchesEnded(const platform::Touch& touch) override;

private:
    void textChanged();
    void makeLabel();

    std::string placeholder_;
    platform::Color placeholderColor_ = platform::Color::lightGray();
    std::shared_ptr<platform::Label> placeHolderLabel_;
};

} // namespace tendril
