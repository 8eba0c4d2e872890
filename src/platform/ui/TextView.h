/*
 * Declares the multi-line text view and its delegate. The delegate extends the scroll delegate
 * with should and did hooks for beginning and ending editing, plus a veto over each change.
 * TextView holds the text, font and editing state; its text and font setters re-measure the
 * content size, while the colour and alignment setters only store the value.
 */
#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

#include <string>

namespace tendril::platform {

class TextView;

// Every hook has a permissive default, so a delegate overrides only what it needs.
class TextViewDelegate : public ScrollViewDelegate {
public:
    // Asked from canBecomeFirstResponder, so answering false keeps the view from taking the
    // keyboard.
    virtual bool textViewShouldBeginEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidBeginEditing(TextView& /*view*/) {}
    virtual bool textViewShouldEndEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidEndEditing(TextView& /*view*/) {}
    // The return key arrives here as the replacement "\n"; answering false refuses it.
    virtual bool textViewShouldChangeText(TextView& /*view*/, TextRange /*range*/,
                                          const std::string& /*replacement*/) {
        return true;
    }
    // Called after the text is replaced and the content size updated, before the notification is
    // posted.
    virtual void textViewDidChange(TextView& /*view*/) {}
};

// Multi-line text, scrolling when it outgrows its frame. Editable views become first
// responder when tapped. The delegate (not owned) is also the scroll delegate.
class TextView : public ScrollView, public TextInput {
public:
    explicit TextView(Rect frame = {});
    const char* className() const override { return "TextView"; }
    std::string displayedText() const override { return text_; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(Font font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool isEditable() const { return editable_; }
    // Only stores the flag; an editing session already under way is not ended.
    void setEditable(bool editable) { editable_ = editable; }
    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* delegate);
    bool isEditing() const { return editing_; }

    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    void returnKeyPressed() override;

    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() override;
    bool wantsKeyboard() const override { return true; }
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void touchesEnded(const Touch& touch) override;

private:
    bool change(TextRange range, const std::string& replacement);
    void updateContentSize();

    std::string text_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    // Not owned; the same pointer is also held as the scroll view's delegate.
    TextViewDelegate* delegate_ = nullptr;
    TextAlignment alignment_ = TextAlignment::Left;
    // On by default, so a tapped view takes the keyboard unless this is turned off.
    bool editable_ = true;
    // True only between didBecomeFirstResponder and didResignFirstResponder; change() refuses
    // input at other times.
    bool editing_ = false;
};

} // namespace tendril::platform
