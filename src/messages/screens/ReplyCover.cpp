/*
 * Builds a transparent control that covers the screen, with an input bar that holds a text view
 * and a send button, and moves the bar with the keyboard. A tap on the cover calls onOutside and
 * the send button calls onSend. Keyboard observation is tied to being in a window: didMoveToWindow
 * starts or stops it, observing_ keeps adding and removing the observer paired, and the destructor
 * removes it so the notification center keeps no handler that captures this.
 */
#include "messages/screens/ReplyCover.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <any>

namespace tendril {

using namespace tendril::platform;

ReplyCover::ReplyCover(Rect bounds, int row) : Control(bounds), row_(row) {
    setTag(coverTag);
    setBackgroundColor(Color::clear());
    setOpaque(false);
    onTap = [this] {
        if (onOutside) onOutside();
    };

    // A control of its own, so a touch on the bar's background does not close the cover.
    bar_ = std::make_shared<Control>(Rect{0, barY, 320, barHeight});
    bar_->setTag(barTag);
    bar_->setBackgroundColor(Color::clear());
    bar_->addSubview(std::make_shared<ImageView>(Rect{0, 0, 320, barHeight}, "texbg.png"));
    addSubview(bar_);

    textView_ = std::make_shared<TextView>(Rect{7, 8, 237, 58});
    textView_->setTag(textTag);
    textView_->setFont(Font::systemFont(15));
    textView_->setCornerRadius(6);
    textView_->setBackgroundColor(Color::clear());
    bar_->addSubview(textView_);

    send_ = std::make_shared<Button>(Rect{263, 21, 50, 31}, ButtonType::Custom);
    send_->setTitle("发送");
    send_->setTitleColor(Color::white());
    send_->titleLabel().setFont(Font::systemFont(15));
    send_->setBackgroundImageNamed("btn02.png");
    send_->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    // Tagging the send button with the row lets whoever holds the button tell which row the reply
    // is for.
    send_->setTag(row);
    send_->onTap = [this] {
        if (onSend) onSend();
    };
    bar_->addSubview(send_);
}

ReplyCover::~ReplyCover() { stopObserving(); }

double ReplyCover::barYForKeyboard(double keyboardHeight) {
    // A height of zero or less returns the bar's resting y.
    if (keyboardHeight <= 0) return barY;
    // For example, a keyboard 216 high gives 301 − 216 + 43 = 128.
    return barY - keyboardHeight + keyboardOverlap;
}

void ReplyCover::didMoveToWindow() {
    if (window())
        observeKeyboard();
    else
        stopObserving();
}

void ReplyCover::observeKeyboard() {
    // The guard stops a second registration when the cover enters a window again while already
    // observing.
    if (observing_) return;
    observing_ = true;
    auto& center = NotificationCenter::defaultCenter();
    // Builds one callback per direction. A notification whose payload is not a KeyboardInfo is
    // ignored.
    auto handler = [this](bool showing) {
        return [this, showing](const Notification& note) {
            if (const auto* info = std::any_cast<KeyboardInfo>(&note.payload)) keyboardMoved(*info, showing);
        };
    };
    center.addObserver(this, keyboardWillShowNotification, handler(true));
    center.addObserver(this, keyboardWillHideNotification, handler(false));
}

void ReplyCover::stopObserving() {
    if (!observing_) return;
    observing_ = false;
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ReplyCover::keyboardMoved(const KeyboardInfo& info, bool showing) {
    // On hide the keyboard frame is ignored and the bar goes back to barY.
    const double y = barYForKeyboard(showing ? info.frameEnd.height() : 0);
    // When the bar is already at that y, no animation is started.
    if (bar_->frame().y() == y) return;
    AnimationOptions options;
    options.duration = info.animationDuration;
    // Starting from the current state lets a reversal in mid-slide continue from where the bar is.
    options.beginFromCurrentState = true;
    Animation::animate(options, [this, y] {
        Rect moved = bar_->frame();
        moved.origin.y = y;
        bar_->setFrame(moved);
    });
}

} // namespace tendril
