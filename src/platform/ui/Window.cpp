/*
 * Implements the window: it keeps the process-wide key window, places the root controller's view
 * under the status bar and drives its appearance calls, swaps the first responder and shows or
 * hides the keyboard to match, batches layout onto the main run loop, and routes a single touch.
 * touchBegan captures the hit view and the enabled recognizers on it and its ancestors. deliver
 * then feeds each phase to those recognizers first and the view second, until Ended or Cancelled
 * clears the touch. Posted callbacks hold only a weak copy of alive_, which expires with the
 * window, so they skip a destroyed one.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace tendril::platform {

namespace {
// Holds no strong reference, so the key window can still be destroyed; after that keyWindow
// answers null and isKeyWindow false.
std::weak_ptr<Window>& keySlot() {
    static std::weak_ptr<Window> key;
    return key;
}
} // namespace

Window::Window(Rect frame) : View(frame), keyboard_(std::make_unique<Keyboard>(*this)) {
    setBackgroundColor(Color::black());
}

Window::~Window() { *alive_ = false; }

void Window::makeKeyAndVisible() {
    bool wasKey = isKeyWindow();
    // shared_from_this needs the window to already be owned by a shared_ptr; otherwise it throws
    // std::bad_weak_ptr.
    keySlot() = std::static_pointer_cast<Window>(shared_from_this());
    setHidden(false);
    // wasKey keeps a repeat call on the key window from running the root's appearance calls a
    // second time.
    if (!wasKey && rootViewController_ && !rootViewController_->isVisible()) {
        // As on the phone: the root screen hears it will appear now and that it did appear
        // once the run loop comes round, when the window is on the desktop and drawn, so
        // whatever it starts there (a sign-in) runs in a live window.
        rootViewController_->beginAppearance(true, false);
        std::weak_ptr<ViewController> weak = rootViewController_;
        std::weak_ptr<bool> alive = alive_;
        RunLoop::main().post([this, weak, alive] {
            auto root = weak.lock();
            // Dropped if the window is gone, the controller was freed, or another root replaced it
            // meanwhile, so endAppearance only reaches the root that began appearing.
            if (alive.expired() || !root || root != rootViewController_) return;
            root->endAppearance();
        });
    }
    // An alert queued while no window was key shows now.
    AlertQueue::shared().presentIfNeeded();
}

bool Window::isKeyWindow() const { return keySlot().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keySlot().lock(); }

Rect Window::applicationFrame() const {
    Rect b = bounds();
    if (Application::shared().isStatusBarHidden()) return b;
    // With bounds 320x480 and a bar of h points this gives (0, h, 320, 480 - h).
    return {0, Application::statusBarHeight, b.width(), b.height() - Application::statusBarHeight};
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (rootViewController_ == controller) return;
    if (rootViewController_) {
        // The outgoing root is told it disappears and is ended even on a window that is not key.
        rootViewController_->beginAppearance(false, false);
        if (rootViewController_->isViewLoaded()) rootViewController_->view()->removeFromSuperview();
        rootViewController_->endAppearance();
    }
    rootViewController_ = controller;
    if (!controller) return;
    // A window that is not key yet calls the appearance when it becomes key.
    bool appears = isKeyWindow();
    if (appears) controller->beginAppearance(true, false);
    auto view = controller->viewShared();
    // Screens sit below the status bar, as on the phone; full-screen overlays (the guide,
    // the busy indicator) are added to the window itself.
    view->setFrame(applicationFrame());
    // Index 0 keeps the root view beneath all other window subviews, so overlays stay on top.
    insertSubview(view, 0);
    if (appears) controller->endAppearance();
}

bool Window::makeFirstResponder(View* view) {
    View* old = firstResponder();
    if (old == view) return true;
    // A null view only resigns the current responder; a view from another window, or one that
    // declines, is refused.
    if (view && (view->window() != this || !view->canBecomeFirstResponder())) return false;
    if (old && !old->canResignFirstResponder()) return false;
    // Strong references keep both views alive through the resign and become callbacks, which may
    // remove them from the tree.
    std::shared_ptr<View> keepOld = old ? old->shared_from_this() : nullptr;
    std::shared_ptr<View> keepNew = view ? view->shared_from_this() : nullptr;
    // Set before the callbacks so that they already see the new responder.
    firstResponder_ = keepNew;
    if (old) old->didResignFirstResponder();
    if (view) view->didBecomeFirstResponder();
    bool wants = view && view->wantsKeyboard();
    if (wants) {
        keyboard_->show();
    } else {
        keyboard_->hide();
    }
    return true;
}

void Window::tearDown() {
    touch_.reset();
    firstResponder_.reset();
    rootViewController_.reset();
    // Iterates over a copy because removeFromSuperview changes the subview list.
    for (auto& child : std::vector<std::shared_ptr<View>>(subviews())) child->removeFromSuperview();
}

void Window::dropFirstResponder() {
    auto old = firstResponder_.lock();
    if (!old) return;
    // Cleared first so didResignFirstResponder sees no responder; canResignFirstResponder is not
    // asked.
    firstResponder_.reset();
    old->didResignFirstResponder();
    keyboard_->hide();
}

void Window::scheduleLayout() {
    // Coalesces: any number of calls before the loop turns give one layout pass.
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive] {
        if (alive.expired()) return;
        // Cleared before layout so a view marked during layout schedules a fresh pass.
        layoutScheduled_ = false;
        layoutIfNeeded();
    });
}

void Window::touchBegan(Point location) {
    // Only one touch exists: a new finger cancels the old touch first.
    if (touch_) touchCancelled();
    // Lays out first so the hit test sees current frames.
    layoutIfNeeded();
    auto hit = hitTest(pointFromSuperview(location));
    if (!hit) return;
    ActiveTouch active;
    active.touch.windowLocation = location;
    active.touch.previousWindowLocation = location;
    active.touch.phase = TouchPhase::Began;
    active.touch.timestamp = Animation::now();
    active.touch.view = hit;
    active.view = hit;
    // Innermost recognizers come first; the set is fixed at touch start, so recognizers added or
    // enabled later miss this touch.
    for (View* v = hit.get(); v; v = v->superview())
        for (auto& recognizer : v->gestureRecognizers())
            if (recognizer->isEnabled()) active.recognizers.push_back(recognizer);
    touch_ = std::move(active);
    deliver(TouchPhase::Began, location);
}

void Window::touchMoved(Point location) {
    if (touch_) deliver(TouchPhase::Moved, location);
}

void Window::touchEnded(Point location) {
    if (touch_) deliver(TouchPhase::Ended, location);
}

void Window::touchCancelled() {
    if (touch_) deliver(TouchPhase::Cancelled, touch_->touch.windowLocation);
}

void Window::cancelTouchesInView() {
    if (!touch_ || touch_->viewCancelled) return;
    touch_->viewCancelled = true;
    auto view = touch_->view;
    Touch touch = touch_->touch;
    touch.phase = TouchPhase::Cancelled;
    view->touchesCancelled(touch);
}

void Window::deliver(TouchPhase phase, Point location) {
    // A handler may drop the last owner of the window; this keeps `this` valid until deliver
    // returns.
    auto keepWindow = shared_from_this();
    touch_->touch.previousWindowLocation = touch_->touch.windowLocation;
    touch_->touch.windowLocation = location;
    touch_->touch.phase = phase;
    touch_->touch.timestamp = Animation::now();
    Touch touch = touch_->touch;
    auto view = touch_->view;
    // Copies, because a handler can reset touch_ and free the stored list.
    auto recognizers = touch_->recognizers;
    for (auto& recognizer : recognizers) {
        // A handler that ended or replaced the touch stops delivery to the rest.
        if (!touch_) break;
        recognizer->handleTouch(touch, *this);
    }
    if (!touch_) return;
    bool taken = std::any_of(recognizers.begin(), recognizers.end(),
                             [](const auto& r) { return r->cancelsTouchesInView() && r->hasRecognized(); });
    // A recognizer that recognized and cancels touches makes the view hear touchesCancelled once;
    // from then on it gets no phases.
    if (taken) cancelTouchesInView();
    if (!touch_) return;
    if (!touch_->viewCancelled) {
        switch (phase) {
        case TouchPhase::Began: view->touchesBegan(touch); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: view->touchesMoved(touch); break;
        case TouchPhase::Ended: view->touchesEnded(touch); break;
        case TouchPhase::Cancelled: view->touchesCancelled(touch); break;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Every recognizer resets at the end so the next touchBegan starts fresh.
        for (auto& recognizer : recognizers) recognizer->reset();
        touch_.reset();
    }
}

} // namespace tendril::platform
