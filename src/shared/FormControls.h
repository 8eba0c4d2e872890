#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace tendril {

// The look the sign-in, registration and profile forms share, so the screens stay
// consistent: rounded white inputs on the warm page colour, coral action buttons.
namespace form {

platform::Color pageColor();
platform::Color brandColor();

std::shared_ptr<platform::TextField> makeInput(platform::Rect frame, std::string placeholder);
// A wide button with the brand background and a white title.
std::shared_ptr<platform::Button> makePrimaryButton(platform::Rect frame, std::string title);
// A text-only button in the brand colour.
std::shared_ptr<platform::Button> makeLinkButton(platform::Rect frame, std::string title);
// A 50 × 31 navigation-bar button titled in white 13-point type on "btn02.png".
std::shared_ptr<platform::Button> makeBarButton(std::string title);
std::shared_ptr<platform::Label> makeCaption(platform::Rect frame, std::string text, double size = 13);

} // namespace form
} // namespace tendril
