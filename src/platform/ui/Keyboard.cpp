/*
 * Slides the window's keyboard caps up and down and tells listeners through notifications. A
 * shared slide counter, read through weak pointers by delayed timers, lets a later show cancel an
 * earlier hide's pending removal of the caps.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiTimers.h"
#include "platform/ui/Window.h"

namespace tendril::platform {

Keyboard::Keyboard(Window& window) : window_(window), view_(std::make_shared<KeyboardView>()) {}

Keyboard::~Keyboard() = default;

Rect Keyboard::shownFrame() const {
    // With a 320 × 480 window the shown frame is (0, 264, 320, 216); the hidden frame sits just
    // below the bottom edge at y 480.
    Rect b = window_.bounds();
    return {0, b.height() - height, b.width(), height};
}

Rect Keyboard::hiddenFrame() const {
    Rect b = window_.bounds();
    return {0, b.height(), b.width(), height};
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::slide(Rect to) {
    AnimationOptions options;
    options.duration = animationDuration;
    // Starting from the current state lets a hide that follows a show mid-slide reverse from where
    // the caps are, instead of jumping.
    options.beginFromCurrentState = true;
    Animation::animate(options, [&] { view_->setFrame(to); });
}

void Keyboard::show() {
    // Each input brings its own return key and caps, also when the keyboard is already up.
    view_->prepareFor(dynamic_cast<TextInput*>(window_.firstResponder()));
    if (visible_) return;
    visible_ = true;
    // Bumping the count makes a removal timer left by an earlier hide see a different value, so it
    // leaves the caps in the window.
    ++*slides_;
    if (view_->superview() != &window_) {
        // The caps are placed below the edge without animation before they are added, so the slide
        // starts off screen.
        Animation::withoutAnimation([&] { view_->setFrame(hiddenFrame()); });
        window_.addSubview(view_);
    } else {
        // The caps can still be in the window while a hide's removal is pending; raising them
        // keeps them above the other subviews.
        window_.bringSubviewToFront(view_.get());
    }
    slide(shownFrame());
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
    slide(hiddenFrame());
    // Weak pointers let the timer do nothing once the keyboard is gone. The count it captures must
    // still match when it fires, so an intervening show keeps the caps.
    std::weak_ptr<KeyboardView> weakView = view_;
    std::weak_ptr<std::uint64_t> weakSlides = slides_;
    std::uint64_t id = ++*slides_;
    UiTimers::after(animationDuration, [weakView, weakSlides, id] {
        auto slides = weakSlides.lock();
        auto shown = weakView.lock();
        if (slides && shown && *slides == id) shown->removeFromSuperview();
    });
    KeyboardInfo info{shownFrame(), hiddenFrame(), animationDuration};
    auto& center = NotificationCenter::defaultCenter();
    center.post(keyboardWillChangeFrameNotification, nullptr, info);
    center.post(keyboardWillHideNotification, nullptr, info);
    UiTimers::after(animationDuration, [info] {
        NotificationCenter::defaultCenter().post(keyboardDidHideNotification, nullptr, info);
    });
}

} // namespace tendril::platform
