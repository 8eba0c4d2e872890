/*
 * A send bar that rests at restY and slides with the keyboard, listening to keyboard notifications
 * only while it is in a window.
 */
#include "detail/screens/BlessInputBar.h"

#include "platform/ui/Animation.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <any>

namespace tendril {

using namespace tendril::platform;

BlessInputBar::BlessInputBar(double restY) : View({0, restY, 320, height}), restY_(restY) {
    setBackgroundColor(Color::clear());
    addSubview(std::make_shared<ImageView>(Rect{0, 0, 320, height}, "texbg.png"));

    // Inside the white well of the bar's picture.
    textField_ = std::make_shared<TextField>(Rect{14, 12, 224, 50});
    textField_->setFont(Font::systemFont(15));
    textField_->setCornerRadius(6);
    textField_->setBackgroundColor(Color::clear());
    textField_->setReturnKeyType(ReturnKeyType::Send);
    // Return in the field and the send button both go to onSend, which may be unset.
    textField_->onReturn = [this] {
        if (onSend) onSend();
    };
    addSubview(textField_);

    sendButton_ = std::make_shared<Button>(Rect{254, 21, 56, 31});
    sendButton_->setTitle("发送");
    sendButton_->setTitleColor(Color::white());
    sendButton_->titleLabel().setFont(Font::systemFont(14));
    sendButton_->setBackgroundImageNamed("btn02.png");
    sendButton_->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    sendButton_->onTap = [this] {
        if (onSend) onSend();
    };
    addSubview(sendButton_);
}

// Removes the observers so the notification centre never calls into a destroyed bar.
BlessInputBar::~BlessInputBar() { stopObserving(); }

double BlessInputBar::yForKeyboard(double keyboardHeight) const {
    if (keyboardHeight <= 0) return restY_;
    // With restY 400 and a 216-point keyboard the bar sits at 400 − 216 + 43 = 227; a height of 0
    // or less gives restY.
    return restY_ - keyboardHeight + keyboardOverlap;
}

void BlessInputBar::didMoveToWindow() {
    if (window())
        observeKeyboard();
    else
        stopObserving();
}

void BlessInputBar::observeKeyboard() {
    // observing_ keeps the observers from being added twice when the bar moves between windows,
    // and lets removal run once.
    if (observing_) return;
    observing_ = true;
    auto& center = NotificationCenter::defaultCenter();
    auto handler = [this](bool showing) {
        return [this, showing](const Notification& note) {
            if (const auto* info = std::any_cast<KeyboardInfo>(&note.payload)) keyboardMoved(*info, showing);
        };
    };
    center.addObserver(this, keyboardWillShowNotification, handler(true));
    center.addObserver(this, keyboardWillHideNotification, handler(false));
    center.addObserver(this, keyboardWillChangeFrameNotification, [this](const Notification& note) {
        const auto* info = std::any_cast<KeyboardInfo>(&note.payload);
        if (!info || !window()) return;
        // A frame change counts as showing while the keyboard's final top edge is above the
        // window's bottom; a note without KeyboardInfo, or a bar without a window, is ignored.
        keyboardMoved(*info, info->frameEnd.minY() < window()->bounds().maxY());
    });
}

void BlessInputBar::stopObserving() {
    if (!observing_) return;
    observing_ = false;
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BlessInputBar::keyboardMoved(const KeyboardInfo& info, bool showing) {
    const double y = yForKeyboard(showing ? info.frameEnd.height() : 0);
    // No animation when the bar already stands at the target y.
    if (frame().y() == y) return;
    AnimationOptions options;
    options.duration = info.animationDuration;
    // Starting from the current state lets a new slide take over one still running, in the
    // keyboard's own duration.
    options.beginFromCurrentState = true;
    Animation::animate(options, [this, y] {
        Rect moved = frame();
        moved.origin.y = y;
        setFrame(moved);
    });
}

} // namespace tendril
