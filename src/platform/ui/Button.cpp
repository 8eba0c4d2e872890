/*
 * Builds a pressable control from three subviews (a background image view, an image view and a
 * title label) and keeps them in step with per-state tables. Every setter and every control state
 * change calls refresh(). refresh() resolves the current state through lookup(), pushes the title,
 * colour and images into the subviews, then asks for layout. layoutSubviews() places the image and
 * title side by side within the content insets, and sizeThatFits() sums the same parts.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace tendril::platform {

Button::Button(ButtonType type) : Button(Rect{}, type) {}

// Both branches store a Normal title colour, so colour lookups have a Normal entry to fall back
// to. The refresh() at the end shows the initial state.
Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {
    backgroundView_ = std::make_shared<ImageView>();
    imageView_ = std::make_shared<ImageView>();
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setBackgroundColor(Color::clear());
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    if (type == ButtonType::RoundedRect) {
        titleLabel_->setFont(Font::boldSystemFont(15));
        titleColors_[ControlState::Normal] = Color::rgb(50, 79, 133);
        titleColors_[ControlState::Highlighted] = Color::white();
        setBackgroundColor(Color::white());
        setCornerRadius(8);
        setBorderWidth(1);
        setBorderColor(Color::white(0.6));
    } else {
        titleLabel_->setFont(Font::systemFont(18));
        titleColors_[ControlState::Normal] = Color::white();
    }
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refresh();
}

// Example: in state Selected | Highlighted (5), with values stored only for Selected (4) and
// Normal (0), the Normal value is returned. The result is nullopt only when neither the exact
// state nor Normal has an entry.
template <typename T> std::optional<T> Button::lookup(const std::map<unsigned, T>& table, unsigned state) {
    auto it = table.find(state);
    if (it != table.end()) return it->second;
    // As on the phone, a combined state (selected and highlighted) without its own value
    // shows the Normal one, not the value of either part.
    it = table.find(ControlState::Normal);
    if (it != table.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(std::string title, unsigned state) {
    // Stored even for a state that is not current; refresh() still shows the value for the current
    // state.
    titles_[state] = std::move(title);
    refresh();
}

void Button::setTitleColor(Color color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

void Button::setImage(ImageRef image, std::string name, unsigned state) {
    images_[state] = Picture{std::move(image), std::move(name)};
    refresh();
}

// A null image with a name; layoutSubviews() then sizes its slot from the content area rather than
// from an image.
void Button::setImageNamed(std::string name, unsigned state) { setImage(nullptr, std::move(name), state); }

void Button::setBackgroundImage(ImageRef image, std::string name, unsigned state) {
    backgrounds_[state] = Picture{std::move(image), std::move(name)};
    refresh();
}

void Button::setBackgroundImageNamed(std::string name, unsigned state) {
    setBackgroundImage(nullptr, std::move(name), state);
}

std::string Button::titleForState(unsigned state) const { return lookup(titles_, state).value_or(""); }

Color Button::titleColorForState(unsigned state) const {
    return lookup(titleColors_, state).value_or(Color::white());
}

std::string Button::imageNameForState(unsigned state) const {
    auto picture = lookup(images_, state);
    return picture ? picture->name : "";
}

std::string Button::backgroundImageNameForState(unsigned state) const {
    auto picture = lookup(backgrounds_, state);
    return picture ? picture->name : "";
}

ImageRef Button::currentImage() const {
    auto picture = lookup(images_, state());
    return picture ? picture->image : nullptr;
}

ImageRef Button::currentBackgroundImage() const {
    auto picture = lookup(backgrounds_, state());
    return picture ? picture->image : nullptr;
}

void Button::stateChanged() { refresh(); }

// Runs on every content or state change, so text or colour set directly on titleLabel() is
// overwritten here.
void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    auto image = lookup(images_, state());
    imageView_->setImage(image ? image->image : nullptr, image ? image->name : "");
    auto background = lookup(backgrounds_, state());
    backgroundView_->setImage(background ? background->image : nullptr, background ? background->name : "");
    setNeedsLayout();
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}
void Button::setTitleEdgeInsets(EdgeInsets insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}
void Button::setImageEdgeInsets(EdgeInsets insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}
void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    horizontal_ = alignment;
    setNeedsLayout();
}
void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    vertical_ = alignment;
    setNeedsLayout();
}

Size Button::imageSize() const {
    if (auto image = currentImage()) return {image->width(), image->height()};
    return {0, 0};
}

void Button::layoutSubviews() {
    Rect content = bounds().inset(contentInsets_);
    // The background covers the full bounds and ignores the content insets.
    backgroundView_->setFrame(bounds());
    Size image = imageSize();
    bool namedOnly = !currentImage() && !currentImageName().empty();
    if (namedOnly)
        image = titleLabel_->text().empty() ? content.size : Size{content.height(), content.height()};
    Size title = titleLabel_->sizeThatFits({0, 0});
    // The title is squeezed into the width the image leaves, never below zero. Example: content
    // width 100, image 30, natural title 90 gives a title of 70 and a total of 100.
    title.width = std::min(title.width, std::max(0.0, content.width() - image.width));
    double total = image.width + title.width;
    double x = content.x();
    switch (horizontal_) {
    case ContentHorizontalAlignment::Center:
    // Fill is laid out like Center. Example: content x 0, width 100, total 60 gives x = 20.
    case ContentHorizontalAlignment::Fill: x = content.x() + (content.width() - total) / 2; break;
    case ContentHorizontalAlignment::Left: x = content.x(); break;
    case ContentHorizontalAlignment::Right: x = content.maxX() - total; break;
    }
    auto yFor = [&](double height) {
        switch (vertical_) {
        case ContentVerticalAlignment::Top: return content.y();
        case ContentVerticalAlignment::Bottom: return content.maxY() - height;
        // Center and Fill both centre vertically.
        default: return content.y() + (content.height() - height) / 2;
        }
    };
    // The insets are applied after placement, so they shrink or shift one frame without moving the
    // other.
    imageView_->setFrame(Rect{x, yFor(image.height), image.width, image.height}.inset(imageInsets_));
    titleLabel_->setFrame(
        Rect{x + image.width, yFor(title.height), title.width, title.height}.inset(titleInsets_));
}

// The offered size is ignored. Title and image insets are not counted, and a named-only image adds
// nothing because imageSize() reads only a loaded image.
Size Button::sizeThatFits(Size) const {
    Size title = titleLabel_->sizeThatFits({0, 0});
    Size image = imageSize();
    return {title.width + image.width + contentInsets_.left + contentInsets_.right,
            std::max(title.height, image.height) + contentInsets_.top + contentInsets_.bottom};
}

} // namespace tendril::platform
