/*
 * Scrolls content by moving the bounds origin, driven by a pan gesture that either hands the touch
 * to a subclass as a sideways swipe or runs beginDrag, dragTo and endDrag. Every offset change
 * goes through setContentOffset, which tells contentOffsetChanged and then the delegate. Releasing
 * a drag and animated offset changes share one timer-driven motion that eases toward a target, and
 * stopMotion tells the delegate which kind of motion ended. The content inset is also recorded as
 * an animatable value, and zooming scales the delegate's view and resizes the content to match.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/UiTimers.h"

#include <algorithm>
#include <cmath>

namespace tendril::platform {

namespace {
// 60 steps per second; also the shortest a motion may last.
constexpr double stepSeconds = 1.0 / 60;
// Release speed, in points per second, above which paging moves at least one page from where the
// drag began.
constexpr double pagingFlick = 200;
// Offsets within 0.01 count as equal.
bool near(double a, double b) { return std::abs(a - b) < 0.01; }
} // namespace

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
    // Began starts undecided; Changed keeps deciding until a drag or swipe is chosen; Ended and
    // Cancelled finish only a drag, then reset both swipe flags.
    pan_->onAction = [this](GestureRecognizer& recognizer) {
        auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
        switch (pan.state()) {
        case GestureState::Began:
            swipeUndecided_ = true;
            decideSwipe(pan.startLocation(), pan.translation());
            break;
        case GestureState::Changed:
            if (swipeUndecided_)
                decideSwipe(pan.startLocation(), pan.translation());
            else if (!swiping_)
                dragTo(pan.translation());
            break;
        case GestureState::Ended:
            if (!swiping_ && !swipeUndecided_) endDrag(pan.velocity());
            swiping_ = swipeUndecided_ = false;
            break;
        case GestureState::Cancelled:
            // A cancelled pan settles with no fling.
            if (!swiping_ && !swipeUndecided_) endDrag();
            swiping_ = swipeUndecided_ = false;
            break;
        default: break;
        }
    };
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() { UiTimers::cancel(motionTimer_); }

void ScrollView::decideSwipe(Point windowStart, Point translation) {
    // A finger starts a pan after a few points, before a sideways move is long enough to
    // be a swipe; it stays undecided (and drags nothing) until it is, or turns vertical.
    const bool sideways = std::abs(translation.x) > std::abs(translation.y) && !scrollsHorizontally();
    // Example on content that does not scroll sideways: (15, 4) waits, (25, 4) asks
    // horizontalSwipe, and (4, 15) drags at once, jumping the content by the whole translation.
    if (sideways && std::abs(translation.x) < swipeDistance) return;
    swipeUndecided_ = false;
    swiping_ = sideways && horizontalSwipe(windowStart, translation);
    if (swiping_) return;
    // With scrolling disabled beginDrag refuses, so the following dragTo moves nothing.
    beginDrag();
    dragTo(translation);
}

void ScrollView::notifyScroll() {
    contentOffsetChanged();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset) {
    Rect b = bounds();
    // The same offset changes nothing and notifies no one.
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    // The delegate's reply may drop the last reference to this view.
    auto protector = shared_from_this();
    notifyScroll();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // Any running motion stops without a delegate call, even for an immediate move.
    stopMotion(false);
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    startMotion(offset, settleDuration, Motion::Animation);
}

void ScrollView::setContentInset(EdgeInsets insets) {
    if (insets == contentInset_) return;
    // The inset is stored as the Extra1 value, top, left, bottom and right in the first four of
    // six slots; presentationContentInset reads that slot back.
    recordChange(Animated::Extra1,
                 {{contentInset_.top, contentInset_.left, contentInset_.bottom, contentInset_.right, 0, 0}},
                 {{insets.top, insets.left, insets.bottom, insets.right, 0, 0}});
    contentInset_ = insets;
}

EdgeInsets ScrollView::presentationContentInset() const {
    auto v =
        presented(Animated::Extra1,
                  {{contentInset_.top, contentInset_.left, contentInset_.bottom, contentInset_.right, 0, 0}})
            .v;
    return {v[0], v[1], v[2], v[3]};
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Content 440 high with a 78-point bottom inset in a 200-point view gives a maximum of 318, never
// below the minimum.
Point ScrollView::maximumContentOffset() const {
    Point min = minimumContentOffset();
    Size size = bounds().size;
    return {std::max(min.x, contentSize_.width + contentInset_.right - size.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - size.height)};
}

bool ScrollView::scrollsHorizontally() const {
    // An axis scrolls when set to always bounce or when the content and its insets overflow the
    // bounds.
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::scrollsVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

Point ScrollView::clampOffset(Point offset) const {
    Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

int ScrollView::currentPageX() const {
    double w = bounds().width();
    // An offset of 500 in a 320-wide view is 1.56, page 2.
    return w > 0 ? static_cast<int>(std::lround(contentOffset().x / w)) : 0;
}

int ScrollView::currentPageY() const {
    double h = bounds().height();
    return h > 0 ? static_cast<int>(std::lround(contentOffset().y / h)) : 0;
}

void ScrollView::beginDrag() {
    if (!scrollEnabled_) return;
    auto protector = shared_from_this();
    stopMotion(false);
    dragging_ = true;
    // Drag translations and paging both measure from this offset.
    dragStartOffset_ = contentOffset();
    if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(Point translation) {
    if (!dragging_) return;
    Point offset = dragStartOffset_;
    if (scrollsHorizontally()) offset.x -= translation.x;
    if (scrollsVertically()) offset.y -= translation.y;
    // Without bouncing the drag stops at the edges; otherwise it follows the finger past them.
    if (!bounces_) offset = clampOffset(offset);
    setContentOffset(offset);
}

Point ScrollView::settleTarget(Point velocity) const {
    Point offset = contentOffset();
    // The offset moves opposite to the finger, so the drift is the negated velocity.
    Point drift{-velocity.x, -velocity.y};
    if (!scrollsHorizontally()) drift.x = 0;
    if (!scrollsVertically()) drift.y = 0;
    if (pagingEnabled_) {
        Size page = bounds().size;
        auto settle = [](double value, double start, double pageSize, double speed, double contentLength) {
            if (pageSize <= 0) return value;
            // Example with 320-wide pages and the drag started at 0: released at 100 with drift
            // 300, rounding gives page 0, but 300 exceeds the flick so it moves to page 1, offset
            // 320.
            double index = std::round(value / pageSize);
            double startIndex = std::round(start / pageSize);
            if (speed > pagingFlick) index = std::max(index, startIndex + 1);
            if (speed < -pagingFlick) index = std::min(index, startIndex - 1);
            // The 0.001 keeps an exact multiple from counting an extra page: 960 wide content
            // gives pages 0 to 2.
            double last = std::max(0.0, std::ceil(contentLength / pageSize - 0.001) - 1);
            return std::clamp(index, 0.0, last) * pageSize;
        };
        Point target{scrollsHorizontally()
                         ? settle(offset.x, dragStartOffset_.x, page.width, drift.x, contentSize_.width)
                         : offset.x,
                     scrollsVertically()
                         ? settle(offset.y, dragStartOffset_.y, page.height, drift.y, contentSize_.height)
                         : offset.y};
        return clampOffset(target);
    }
    // Without paging the content runs on for flingSeconds: a drift of 1000 carries it 500 points,
    // and then the subclass and the edges adjust it.
    return clampOffset(adjustedRestingOffset(
        {offset.x + drift.x * flingSeconds, offset.y + drift.y * flingSeconds}, velocity));
}

void ScrollView::endDrag(Point velocity) {
    if (!dragging_) return;
    auto protector = shared_from_this();
    dragging_ = false;
    Point offset = contentOffset();
    Point target = settleTarget(velocity);
    // A release already at its target neither moves nor decelerates.
    bool willDecelerate = !near(target.x, offset.x) || !near(target.y, offset.y);
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) return;
    // The delegate may have moved the edges (a refresh header holding its inset open).
    target = settleTarget(velocity);
    decelerating_ = true;
    if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
    double duration = settleDuration;
    Point now = contentOffset();
    // A release past an edge settles in the fixed 0.3 s.
    bool insideBefore = clampOffset(offset) == offset;
    if (!pagingEnabled_ && insideBefore) {
        double speed = std::hypot(velocity.x, velocity.y);
        double distance = std::hypot(target.x - now.x, target.y - now.y);
        // The ease-out curve starts at twice its mean speed, so 2 × distance / speed matches the
        // release speed: 500 points at 1000 per second takes 1 s, bounded to 0.2–2 s.
        duration = speed > 0 ? std::clamp(2 * distance / speed, 0.2, 2.0) : settleDuration;
    }
    startMotion(target, duration, Motion::Deceleration);
}

void ScrollView::startMotion(Point target, double duration, Motion kind) {
    // A new motion replaces the previous one's timer.
    UiTimers::cancel(motionTimer_);
    motion_ = kind;
    motionFrom_ = contentOffset();
    motionTo_ = target;
    motionStart_ = Animation::now();
    // At least one step, so a zero duration still lands on the target.
    motionDuration_ = std::max(duration, stepSeconds);
    std::weak_ptr<View> weak = weak_from_this();
    motionTimer_ = UiTimers::every(stepSeconds, [this, weak] {
        // The lock keeps the view alive through a step and skips steps once it is gone.
        if (auto keep = weak.lock()) stepMotion();
    });
}

void ScrollView::stepMotion() {
    double t = (Animation::now() - motionStart_) / motionDuration_;
    // The tolerance lets the last step land exactly on the target.
    if (t >= 1 - 1e-9) {
        setContentOffset(motionTo_);
        stopMotion(true);
        return;
    }
    // Ease-out: halfway through the time the content is three quarters of the way.
    double eased = 1 - (1 - t) * (1 - t);
    setContentOffset({motionFrom_.x + (motionTo_.x - motionFrom_.x) * eased,
                      motionFrom_.y + (motionTo_.y - motionFrom_.y) * eased});
}

void ScrollView::stopMotion(bool notify) {
    UiTimers::cancel(motionTimer_);
    motionTimer_ = 0;
    // State is cleared before any delegate call, so the delegate may start a new motion from its
    // reply.
    Motion kind = motion_;
    motion_ = Motion::None;
    bool wasDecelerating = decelerating_;
    decelerating_ = false;
    if (!notify || !delegate_) return;
    auto protector = shared_from_this();
    // A deceleration is reported only while decelerating_ is still set.
    if (kind == Motion::Deceleration && wasDecelerating) delegate_->scrollViewDidEndDecelerating(*this);
    if (kind == Motion::Animation) delegate_->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    View* zooming = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    if (!zooming) return;
    // The upper bound never drops below the lower one, which std::clamp requires.
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    auto protector = shared_from_this();
    auto apply = [&] {
        zoomScale_ = scale;
        Size size = zooming->bounds().size;
        zooming->setTransform(AffineTransform::scale(scale, scale));
        // The view's center goes to the middle of the scaled size and the content size becomes
        // that scaled size, then the offset is clamped to the new edges.
        zooming->setCenter({size.width * scale / 2, size.height * scale / 2});
        contentSize_ = {size.width * scale, size.height * scale};
        setContentOffset(clampOffset(contentOffset()));
    };
    if (animated)
        Animation::animate(settleDuration, apply);
    else
        apply();
    if (delegate_) delegate_->scrollViewDidZoom(*this);
}

void ScrollView::pinch(double factor) {
    View* zooming = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    if (!zooming) return;
    auto protector = shared_from_this();
    delegate_->scrollViewWillBeginZooming(*this, zooming);
    // Factors multiply: 2 at a scale of 1.5 asks for 3, which setZoomScale limits.
    setZoomScale(zoomScale_ * factor);
    if (delegate_) delegate_->scrollViewDidEndZooming(*this, zooming, zoomScale_);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Point offset = contentOffset();
    Size size = bounds().size;
    // Bottom is checked before top and right before left, so a rect larger than the view shows its
    // top and left edges: with a 200-high view at offset 0, a rect from 150 to 450 first gives
    // 250, then 150.
    if (rect.maxY() > offset.y + size.height) offset.y = rect.maxY() - size.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    if (rect.maxX() > offset.x + size.width) offset.x = rect.maxX() - size.width;
    if (rect.minX() < offset.x) offset.x = rect.minX();
    setContentOffset(clampOffset(offset), animated);
}

} // namespace tendril::platform
