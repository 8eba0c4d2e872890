/*
 * Runs the shared slide-down banner. displayActivity cancels any pending hide, puts back a screen
 * the banner was left on, fills in the text and adds the banner at y -33 inside the screen's view.
 * show animates that view down to y 33, and when the slide finishes it schedules hide after 2
 * seconds. hide slides the view back to y 0 and, once that is done, forgets the screen and
 * detaches the banner. pendingHide_ holds the scheduled hide so that a new message can cancel it.
 */
#include "messages/TipView.h"

namespace tendril {

using namespace platform;

std::shared_ptr<TipView> TipView::currTipView() {
    // The banner is made once and kept for the program's life, so every caller gets the same one.
    static const std::shared_ptr<TipView> banner = std::make_shared<TipView>();
    return banner;
}

// The banner starts hidden above its parent, 300 wide at x 10 and 33 high at y -33. The tip image
// and the centred orange label both fill its bounds.
TipView::TipView() : View(Rect{10, -height, 300, height}) {
    setBackgroundColor(Color::clear());
    setOpaque(false);
    addSubview(std::make_shared<ImageView>(bounds(), "tipbg.png"));
    messageLabel_ = std::make_shared<Label>(bounds());
    messageLabel_->setBackgroundColor(Color::clear());
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setTextColor(Color::rgb(228, 104, 44));
    messageLabel_->setOpaque(true);
    addSubview(messageLabel_);
}

void TipView::displayActivity(const std::string& text, ViewController& delegate) {
    // Cancelling keeps an older scheduled hide from sliding the new message away early.
    if (pendingHide_ != 0) RunLoop::main().cancel(pendingHide_);
    pendingHide_ = 0;
    // A banner still showing on another screen puts that screen back first.
    if (auto moved = movedView_.lock(); moved && moved.get() != delegate.view()) {
        Animation::withoutAnimation(
            [&] { moved->setFrame(moved->frame().offsetBy(0, -moved->frame().y())); });
        movedView_.reset();
    }
    delegate_ = delegate.weak_from_this();
    messageLabel_->setText(text);
    auto view = delegate.viewShared();
    movedView_ = view;
    // The banner goes back above the view for every message. A view that was already moved down
    // stays there, and show sets its y to 33 again.
    setFrame({10, -height, 300, height});
    view->addSubview(shared_from_this());
    show();
}

void TipView::show() {
    auto view = movedView_.lock();
    if (!view) return;
    std::weak_ptr<View> weak = weak_from_this();
    Animation::begin("show");
    Animation::setDuration(slideSeconds);
    // The hide is scheduled only when the slide ran to its end, so an interrupted slide leaves no
    // timer.
    Animation::setDidStop([weak](const std::string&, bool finished) {
        auto self = std::static_pointer_cast<TipView>(weak.lock());
        if (!self || !finished) return;
        self->pendingHide_ = RunLoop::main().performAfterDelay(shownSeconds, [weak] {
            if (auto banner = std::static_pointer_cast<TipView>(weak.lock())) {
                // The timer has fired, so its id is cleared and a later displayActivity does not
                // try to cancel it.
                banner->pendingHide_ = 0;
                banner->hide();
            }
        });
    });
    Rect frame = view->frame();
    // Setting y to 33 inside the animation slides the screen's content down, and the banner moves
    // with it inside the view.
    view->setFrame({frame.x(), height, frame.width(), frame.height()});
    Animation::commit();
}

void TipView::hide() {
    auto view = movedView_.lock();
    std::weak_ptr<View> weak = weak_from_this();
    // The animation is committed even when the screen is gone, because its completion is what
    // detaches the banner.
    Animation::begin("hide");
    Animation::setDuration(slideSeconds);
    Animation::setDidStop([weak](const std::string&, bool finished) {
        auto self = std::static_pointer_cast<TipView>(weak.lock());
        // Only a finished slide drops the screen and removes the banner; after an interrupted one
        // both stay.
        if (!self || !finished) return;
        self->delegate_.reset();
        self->movedView_.reset();
        self->removeFromSuperview();
    });
    if (view) {
        Rect frame = view->frame();
        view->setFrame({frame.x(), 0, frame.width(), frame.height()});
    }
    Animation::commit();
}

} // namespace tendril
