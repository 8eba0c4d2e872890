/*
 * Keeps the stack of child controllers, builds the bar-plus-content view lazily, and changes the
 * top screen through transition. Each stack operation updates stack_ and parent links, then calls
 * transition. transition finishes any earlier change, adds the new top view, updates the bar and
 * stores the cleanup in pendingFinish_. That cleanup runs at once when there is no slide, or when
 * the slide ends, unless a newer change has already run it.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Window.h"

#include <algorithm>

namespace tendril::platform {

NavigationController::NavigationController(std::shared_ptr<ViewController> root, BarFactory makeBar)
    : makeBar_(std::move(makeBar)) {
    if (root) {
        stack_.push_back(root);
        root->setParent(this, this);
    }
}

NavigationController::~NavigationController() {
    // Clears each child's parent link so none keeps pointing at this controller after it is gone.
    for (auto& controller : stack_) controller->setParent(nullptr, nullptr);
}

NavigationBar& NavigationController::navigationBar() {
    viewShared();
    return *bar_;
}

View& NavigationController::contentView() {
    viewShared();
    return *content_;
}

void NavigationController::loadView() {
    auto view = std::make_shared<View>(Rect{0, 0, 320, 460});
    view->setClipsToBounds(true);
    // The bar is made before setView but added after content_, so it is drawn above the screens.
    bar_ = makeBar_ ? makeBar_() : std::make_shared<NavigationBar>();
    bar_->setFrame({0, 0, view->bounds().width(), NavigationBar::height});
    setView(view);
    content_ = std::make_shared<View>(contentArea());
    content_->setBackgroundColor(Color::clear());
    content_->setOpaque(false);
    content_->setClipsToBounds(true);
    content_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    view->addSubview(content_);
    view->addSubview(bar_);
    // Only the top screen's view goes into the content view. Lower screens are added when they
    // become the top again.
    if (auto* top = topViewController()) {
        auto topView = top->viewShared();
        topView->setFrame(contentFrame());
        topView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        content_->addSubview(topView);
    }
    updateBar();
}

// With the bar shown, a 320×460 view gives a content area of (0, 44, 320, 416).
Rect NavigationController::contentArea() {
    Rect b = view()->bounds();
    if (barHidden_) return b;
    return {0, NavigationBar::height, b.width(), b.height() - NavigationBar::height};
}

Rect NavigationController::contentFrame() {
    viewShared();
    return {{0, 0}, content_->bounds().size};
}

ViewController* NavigationController::visibleViewController() const {
    auto* top = topViewController();
    if (top && top->modalViewController()) return top->modalViewController();
    return top;
}

bool NavigationController::isOnScreen() { return isViewLoaded() && view()->window() != nullptr; }

void NavigationController::adopt(const std::shared_ptr<ViewController>& controller) {
    controller->setParent(this, this);
}

void NavigationController::release(const std::shared_ptr<ViewController>& controller) {
    if (controller->parentViewController() == this) controller->setParent(nullptr, nullptr);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    // Null or already-stacked controllers are ignored, so pushing never puts a controller in the
    // stack twice.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = stack_.empty() ? nullptr : stack_.back();
    stack_.push_back(controller);
    adopt(controller);
    transition(from, controller, animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped. With fewer than two screens this returns null and changes nothing.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, stack_.back(), animated, false);
    release(popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(const ViewController* target, bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == target; });
    // An unknown target, or one already on top, returns an empty list and leaves the stack alone.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Copied before erasing, bottom to top. Popping A B C D to B returns C and D.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(from, stack_.back(), animated, false);
    for (auto& controller : popped) release(controller);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    auto from = stack_.empty() ? nullptr : stack_.back();
    // The old stack is kept so controllers missing from the new list can be released. Controllers
    // in both lists are adopted again and stay.
    auto old = stack_;
    stack_ = std::move(controllers);
    for (auto& controller : stack_) adopt(controller);
    for (auto& controller : old)
        if (std::find(stack_.begin(), stack_.end(), controller) == stack_.end()) release(controller);
    auto to = stack_.empty() ? nullptr : stack_.back();
    if (from != to) transition(from, to, animated, true);
}

void NavigationController::finishTransition() {
    if (!pendingFinish_) return;
    // The closure is moved out and cleared before it runs, so a second call, even from inside it,
    // does nothing.
    auto finish = std::move(pendingFinish_);
    pendingFinish_ = nullptr;
    finish();
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::shared_ptr<ViewController> to, bool animated, bool forward) {
    // Finishing the previous change first keeps at most one finish pending. Bumping the id turns
    // the older slide's completion into a no-op.
    finishTransition();
    ++transitionId_;
    // Before the view loads, only the stack changes. loadView shows the top screen later.
    if (!isViewLoaded()) return;
    auto keep = std::static_pointer_cast<NavigationController>(shared_from_this());
    bool onScreen = isOnScreen();
    if (!onScreen) animated = false;
    if (to && delegate_ && onScreen) delegate_->willShowViewController(*this, *to, animated);
    if (onScreen) {
        if (from) from->beginAppearance(false, animated);
        if (to) to->beginAppearance(true, animated);
    }
    Rect content = contentFrame();
    std::shared_ptr<View> fromView = from && from->isViewLoaded() ? from->viewShared() : nullptr;
    std::shared_ptr<View> toView = to ? to->viewShared() : nullptr;
    if (toView) {
        toView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        content_->addSubview(toView);
    }
    updateBar();

    // Runs once per transition. It detaches the old view, sets both views to the resting frame and
    // sends the end-of-appearance and didShow calls.
    pendingFinish_ = [this, keep, from, to, fromView, toView, content, animated, onScreen] {
        if (fromView && fromView != toView) {
            fromView->releaseHold();
            fromView->removeFromSuperview();
            fromView->setFrame(content);
        }
        if (toView) {
            toView->releaseHold();
            toView->setFrame(content);
        }
        if (onScreen) {
            if (from) from->endAppearance();
            if (to) to->endAppearance();
            if (to && delegate_) delegate_->didShowViewController(*this, *to, animated);
        }
    };
    if (!animated || !toView) {
        if (toView) toView->setFrame(content);
        finishTransition();
        return;
    }
    double width = content.width();
    // Screens remove their own views as the next one comes in; both stay drawn meanwhile.
    toView->holdOnScreenWhileMoving();
    if (fromView) fromView->holdOnScreenWhileMoving();
    // Pushing starts the new view one width to the right while the old view moves a third to the
    // left. Popping starts it a third to the left while the old view leaves a full width to the
    // right. With a width of 320, the offsets are 320 and about -106.7.
    toView->setFrame(content.offsetBy(forward ? width : -width / 3, 0));
    Animation::animate(
        slideDuration,
        [&] {
            toView->setFrame(content);
            if (fromView) fromView->setFrame(content.offsetBy(forward ? -width / 3 : width, 0));
        },
        [this, keep, id = transitionId_](bool) {
            // A newer change may have finished this slide already and started its own.
            if (id == transitionId_) finishTransition();
        });
    // When popping, the leaving view is raised above the arriving one so it slides off on top.
    if (!forward && fromView) content_->bringSubviewToFront(fromView.get());
}

void NavigationController::updateBar() {
    if (!bar_) return;
    NavigationItem* item = stack_.empty() ? nullptr : &stack_.back()->navigationItem();
    // The item below the top titles the back button. Its tap pops through a weak reference, so the
    // button does not keep this controller alive.
    NavigationItem* back = stack_.size() < 2 ? nullptr : &stack_[stack_.size() - 2]->navigationItem();
    std::weak_ptr<ViewController> weak = weak_from_this();
    bar_->showItem(item, back, [weak] {
        if (auto self = weak.lock())
            std::static_pointer_cast<NavigationController>(self)->popViewController(true);
    });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (barHidden_ == hidden) return;
    barHidden_ = hidden;
    if (!isViewLoaded()) return;
    Rect area = contentArea();
    // The bar moves to y = -44, above the view, and the content view and top screen are resized to
    // the new area.
    auto apply = [&] {
        bar_->setFrame(
            {0, hidden ? -NavigationBar::height : 0, view()->bounds().width(), NavigationBar::height});
        content_->setFrame(area);
        if (auto* top = topViewController(); top && top->isViewLoaded())
            top->view()->setFrame(contentFrame());
    };
    if (animated && isOnScreen()) {
        // When animating, the bar is unhidden before it slides in and hidden only after it slides
        // out, so it stays visible while moving.
        Animation::animate(0.2, apply, [bar = bar_, hidden](bool) { bar->setHidden(hidden); });
        if (!hidden) bar_->setHidden(false);
    } else {
        apply();
        bar_->setHidden(hidden);
    }
}

// Passes the container's own appearance on to the top screen, loading its view and setting its
// resting frame first.
void NavigationController::viewWillAppear(bool animated) {
    if (auto* top = topViewController()) {
        if (delegate_) delegate_->willShowViewController(*this, *top, animated);
        top->viewShared()->setFrame(contentFrame());
        top->beginAppearance(true, animated);
    }
}

void NavigationController::viewDidAppear(bool animated) {
    if (auto* top = topViewController()) {
        top->endAppearance();
        if (delegate_) delegate_->didShowViewController(*this, *top, animated);
    }
}

void NavigationController::viewWillDisappear(bool animated) {
    if (auto* top = topViewController()) top->beginAppearance(false, animated);
}

void NavigationController::viewDidDisappear(bool) {
    if (auto* top = topViewController()) top->endAppearance();
}

} // namespace tendril::platform
