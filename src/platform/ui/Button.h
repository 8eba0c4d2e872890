/*
 * Declares a control whose title, title colour, image and background image are kept per control
 * state in maps. A value missing for the current state falls back to the Normal entry.
 */
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tendril::platform {

enum class ButtonType { Custom, RoundedRect };
// Fill is laid out as Center by layoutSubviews().
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
// Fill, like Center, is centred vertically; only Top and Bottom differ.
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A pressable control with a title, an image and a background image per state. A value
// missing for the current state falls back to the Normal one, as on the phone.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    Button(Rect frame, ButtonType type = ButtonType::Custom);
    const char* className() const override { return "Button"; }
    // Reports the title the current state resolves to, not the label's own text.
    std::string displayedText() const override { return currentTitle(); }

    ButtonType buttonType() const { return type_; }

    void setTitle(std::string title, unsigned state = ControlState::Normal);
    void setTitleColor(Color color, unsigned state = ControlState::Normal);
    // The name is kept beside the image and is what imageNameForState() returns; a null image with
    // a name is allowed.
    void setImage(ImageRef image, std::string name, unsigned state = ControlState::Normal);
    void setImageNamed(std::string name, unsigned state = ControlState::Normal);
    void setBackgroundImage(ImageRef image, std::string name, unsigned state = ControlState::Normal);
    void setBackgroundImageNamed(std::string name, unsigned state = ControlState::Normal);

    std::string titleForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;
    std::string imageNameForState(unsigned state) const;
    std::string backgroundImageNameForState(unsigned state) const;
    // The current accessors resolve the control's present state, including the Normal fallback.
    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::string currentImageName() const { return imageNameForState(state()); }
    std::string currentBackgroundImageName() const { return backgroundImageNameForState(state()); }
    ImageRef currentImage() const;
    ImageRef currentBackgroundImage() const;

    // Gives direct access to the subviews. Text and colour set on the label are replaced at the
    // next refresh(), which any setter or state change triggers.
    Label& titleLabel() { return *titleLabel_; }
    const Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }
    ImageView& backgroundImageView() { return *backgroundView_; }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

protected:
    void stateChanged() override;

private:
    // image may be null when only a name was given.
    struct Picture {
        ImageRef image;
        std::string name;
    };
    // Answers the exact state's entry, else Normal's, else nothing.
    template <typename T> static std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state);
    void refresh();
    Size imageSize() const;

    // Keyed by state masks such as Selected | Highlighted. A combined state matches only an entry
    // stored under that exact mask.
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Picture> images_;
    std::map<unsigned, Picture> backgrounds_;
    // Created in the constructor; the reference accessors dereference them without checking.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> backgroundView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vertical_ = ContentVerticalAlignment::Center;
    // Fixed at construction, where it picks the font, colours and border.
    ButtonType type_;
    bool adjustsImageWhenHighlighted_ = true;
};

} // namespace tendril::platform
