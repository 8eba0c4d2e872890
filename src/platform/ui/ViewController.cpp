/*
 * Loads a screen's view on first use, drives its will/did appearance calls through a four-state
 * machine, and presents or dismisses one modal screen at a time. Each begin moves the state to
 * Appearing or Disappearing and fires the will call; the matching end settles it and fires the did
 * call with the flag that begin saved. Presenting links both screens, adds the presented view to
 * the window, and may slide it, before a shared finish step releases holds and ends both
 * appearances.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/Window.h"

namespace tendril::platform {

namespace {
constexpr double modalDuration = 0.3;
}

ViewController::ViewController() = default;

// The view and the presented screen may outlive this controller, so their back pointers are
// cleared; the view's only while it still names this controller.
ViewController::~ViewController() {
    if (view_ && view_->ownerController() == this) view_->setOwnerController(nullptr);
    if (presented_) presented_->presenting_ = nullptr;
}

View* ViewController::view() { return viewShared().get(); }

std::shared_ptr<View> ViewController::viewShared() {
    // loading_ stops a view() call made inside loadView from starting a second load; it is cleared
    // before viewDidLoad, which sees the finished view. When loadView sets no view, a plain 320 ×
    // 460 view without the white background is used.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) setView(std::make_shared<View>(Rect{0, 0, 320, 460}));
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->ownerController() == this) view_->setOwnerController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setOwnerController(this);
}

void ViewController::loadView() {
    auto view = std::make_shared<View>(Rect{0, 0, 320, 460});
    view->setBackgroundColor(Color::white());
    setView(view);
}

Responder* ViewController::nextResponder() const {
    // Events climb to the view's superview first; a detached view passes them to the parent
    // controller.
    if (view_ && view_->superview()) return view_->superview();
    return parent_;
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    pendingAnimated_ = animated;
    if (appearing) {
        // A repeated begin in the same direction is ignored; a begin in the opposite direction
        // turns a transition in progress around.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        viewShared();
        appearance_ = Appearance::Appearing;
        // keep holds the controller alive through the overridable call, in case that call drops
        // the last reference to it.
        auto keep = shared_from_this();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        auto keep = shared_from_this();
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearance() {
    auto keep = shared_from_this();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(pendingAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(pendingAnimated_);
    }
}

void ViewController::presentModalViewController(const std::shared_ptr<ViewController>& controller,
                                                bool animated) {
    // Only one modal screen at a time; nothing changes when no window can be found.
    if (!controller || presented_) return;
    Window* window = view_ ? view_->window() : nullptr;
    if (!window) window = Window::keyWindow().get();
    if (!window) return;
    presented_ = controller;
    controller->presenting_ = this;
    auto modalView = controller->viewShared();
    Rect full = window->applicationFrame();
    // The presented screen's will-appear comes before this screen's will-disappear, and finish
    // sends the did calls in the same order.
    controller->beginAppearance(true, animated);
    beginAppearance(false, animated);
    window->addSubview(modalView);
    auto keep = shared_from_this();
    auto presentingView = view_;
    auto finish = [keep, controller, modalView, presentingView] {
        modalView->releaseHold();
        if (presentingView) presentingView->releaseHold();
        controller->endAppearance();
        keep->endAppearance();
    };
    if (!animated) {
        modalView->setFrame(full);
        finish();
        return;
    }
    // A screen may remove its own view as soon as it has presented the next: both stay drawn
    // until the slide ends.
    modalView->holdOnScreenWhileMoving();
    if (presentingView) presentingView->holdOnScreenWhileMoving();
    // The slide starts one full height below the application frame and ends on it, over
    // modalDuration seconds.
    modalView->setFrame(full.offsetBy(0, full.height()));
    Animation::animate(
        modalDuration, [&] { modalView->setFrame(full); }, [finish](bool) { finish(); });
}

void ViewController::dismissModalViewController(bool animated) {
    // A presented screen with nothing of its own presented asks its presenter to dismiss it.
    if (!presented_ && presenting_) {
        presenting_->dismissModalViewController(animated);
        return;
    }
    if (!presented_) return;
    auto controller = presented_;
    auto keep = shared_from_this();
    auto modalView = controller->viewShared();
    controller->beginAppearance(false, animated);
    beginAppearance(true, animated);
    // The links are cut at once, so a new presentation may begin while the old view still slides
    // out; the captured controller stays alive until finish removes its view.
    presented_.reset();
    controller->presenting_ = nullptr;
    auto presentingView = view_;
    auto finish = [keep, controller, modalView, presentingView] {
        modalView->releaseHold();
        if (presentingView) presentingView->releaseHold();
        modalView->removeFromSuperview();
        controller->endAppearance();
        keep->endAppearance();
    };
    if (!animated) {
        finish();
        return;
    }
    modalView->holdOnScreenWhileMoving();
    if (presentingView) presentingView->holdOnScreenWhileMoving();
    Rect f = modalView->frame();
    Animation::animate(
        modalDuration, [&] { modalView->setFrame(f.offsetBy(0, f.height())); }, [finish](bool) { finish(); });
}

} // namespace tendril::platform
