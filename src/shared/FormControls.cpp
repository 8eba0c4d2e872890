/*
 * Builds the controls the forms share. Each factory makes a new control with the given frame,
 * applies fixed styling and returns it to the caller as a shared pointer. pageColor and brandColor
 * are the two shared colours: primary buttons fill with the brand colour, while link buttons, bar
 * buttons and captions sit on a clear background.
 */
#include "shared/FormControls.h"

namespace tendril::form {

using namespace tendril::platform;

Color pageColor() { return Color::rgb(250, 244, 242); }
Color brandColor() { return Color::rgb(228, 104, 99); }

std::shared_ptr<TextField> makeInput(Rect frame, std::string placeholder) {
    auto field = std::make_shared<TextField>(frame);
    field->setPlaceholder(std::move(placeholder));
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setBackgroundColor(Color::white());
    field->setFont(Font::systemFont(16));
    // The return key reads Next for stepping through a form; what pressing it does is left to the
    // screen.
    field->setReturnKeyType(ReturnKeyType::Next);
    return field;
}

std::shared_ptr<Button> makePrimaryButton(Rect frame, std::string title) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(std::move(title));
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::boldSystemFont(17));
    button->setBackgroundColor(brandColor());
    // The 6-point corners apply to the brand background because clipping is switched on in the
    // next step.
    button->setCornerRadius(6);
    button->setClipsToBounds(true);
    return button;
}

std::shared_ptr<Button> makeLinkButton(Rect frame, std::string title) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(std::move(title));
    button->setTitleColor(brandColor());
    // A darker coral while pressed; the normal state keeps the brand colour.
    button->setTitleColor(Color::rgb(180, 70, 66), ControlState::Highlighted);
    button->titleLabel().setFont(Font::systemFont(15));
    button->setBackgroundColor(Color::clear());
    return button;
}

std::shared_ptr<Button> makeBarButton(std::string title) {
    // A fixed size at the origin, so callers give only the title.
    auto button = std::make_shared<Button>(Rect{0, 0, 50, 31});
    button->setTitle(std::move(title));
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::systemFont(13));
    button->setBackgroundImageNamed("btn02.png");
    button->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    button->setBackgroundColor(Color::clear());
    return button;
}

// The size defaults to 13 points in the header; every caption uses the same muted brown-grey text.
std::shared_ptr<Label> makeCaption(Rect frame, std::string text, double size) {
    auto label = std::make_shared<Label>(frame);
    label->setText(std::move(text));
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::rgb(120, 104, 100));
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace tendril::form
