#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>

namespace tendril::platform {

class PanGestureRecognizer;

// A view whose bounds origin is its content offset. Dragging moves the content one to one
// with the finger (past an edge too when it bounces: the bounce is not damped, so a drag of
// 60 points past the top leaves the offset at -60 - top inset); releasing settles the
// content: back inside the edges, onto the nearest page, or along a fling. Settling and
// animated offset changes step along the run loop clock at 60 per second, calling
// scrollViewDidScroll on each step.
//
// The delegate is not owned. A drag comes from touches (a pan over the content, which
// takes the touch away from a button it started on) or from the testing API through
// beginDrag/dragBy/endDrag.
class ScrollView : public View {
public:
    static constexpr double settleDuration = 0.3;
    static constexpr double flingSeconds = 0.5;

    ScrollView();
    explicit ScrollView(Rect frame);
    ~ScrollView() override;
    const char* className() const override { return "ScrollView"; }

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: moves there in 0.3 s and then tells scrollViewDidEndScrollingAnimation.
    void setContentOffset(Point offset, bool animated);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets);
    EdgeInsets presentationContentInset() const;
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(EdgeInsets insets) { indicatorInsets_ = insets; }

    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // The offsets the content settles within (the insets included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // The page under the offset: offset / bounds size, rounded to the nearest.
    int currentPageX() const;
    int currentPageY() const;

    // Zooming works on the delegate's viewForZoomingInScrollView.
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    // A pinch that ended at `scale` times the current scale; the result stays within limits.
    void pinch(double factor);

    void scrollRectToVisible(Rect rect, bool animated);

    // Dragging. Translation is how far the finger moved since beginDrag (positive down and
    // right moves the content down and right, so the offset goes the other way).
    void beginDrag();
    void dragTo(Point translation);
    void endDrag(Point velocity = {0, 0});

    Responder* nextResponder() const override { return View::nextResponder(); }

protected:
    virtual void contentOffsetChanged() {}
    // A pan that starts mostly sideways on content that does not scroll sideways; answer
    // true to take it (a table's swipe-to-delete) instead of dragging.
    virtual bool horizontalSwipe(Point /*windowStart*/, Point /*translation*/) { return false; }
    // How far a sideways pan goes before it counts as a swipe.
    static constexpr double swipeDistance = 20;
    // Where a released drag comes to rest (already along its fling, before the edges clamp
    // it); a subclass may move it onto a grid (a picker wheel stops on a row).
    virtual Point adjustedRestingOffset(Point target, Point /*velocity*/) const { return target; }

private:
    enum class Motion { None, Deceleration, Animation };
    void notifyScroll();
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    Point clampOffset(Point offset) const;
    Point settleTarget(Point velocity) const;
    void startMotion(Point target, double duration, Motion kind);
    void stepMotion();
    void stopMotion(bool notify);

    ScrollViewDelegate* delegate_ = nullptr;
    std::shared_ptr<PanGestureRecognizer> pan_;
    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    Point dragStartOffset_;
    Point motionFrom_;
    Point motionTo_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    RunLoop::TimerId motionTimer_ = 0;
    Motion motion_ = Motion::None;
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool swiping_ = false;
    bool swipeUndecided_ = false;

    void decideSwipe(Point windowStart, Point translation);
};

} // namespace tendril::platform
