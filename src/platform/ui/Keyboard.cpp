#include "platform/ui/Keyboard.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/UiTimers.h"
#include "platform/ui/Window.h"

namespace tendril::platform {

Rect Keyboard::shownFrame() const {
    Rect b = window_.bounds();
    return {0, b.height() - height, b.width(), height};
}

Rect Keyboard::hiddenFrame() const {
    Rect b = window_.bounds();
    return {0, b.height(), b.width(), height};
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::show() {
    if (visible_) return;
    visible_ = true;
    KeyboardInfo info{hiddenFrame(), shownFrame(), animationDuration};
    auto& center = NotificationCenter::defaultCenter();
    center.post(keyboardWillChangeFrameNotification, nullptr, info);
    center.post(keyboardWillShowNotification, nullptr, info);
    UiTimers::after(animationDuration, [info] {
        NotificationCenter::defaultCenter().post(keyboardDidShowNotification, nullptr, info);
    });
}

void Keyboard::hide() {
    if (!visible_) return;
    visible_ = false;
    KeyboardInfo info{shownFrame(), hiddenFrame(), animationDuration};
    auto& center = NotificationCenter::defaultCenter();
    center.post(keyboardWillChangeFrameNotification, nullptr, info);
    center.post(keyboardWillHideNotification, nullptr, info);
    UiTimers::after(animationDuration, [info] {
        NotificationCenter::defaultCenter().post(keyboardDidHideNotification, nullptr, info);
    });
}

} // namespace tendril::platform
