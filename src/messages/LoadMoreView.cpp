/*
 * Lays out a 320-wide footer with a status label, an arrow and a gray spinner, and turns the
 * owner's forwarded scroll events into a load-more callback. scrollViewDidScroll flips label and
 * arrow once the pull passes the end by the footer's height; a drag released there, or scrolling
 * that comes to rest within endMargin of the end, calls the delegate through callBack, and
 * calledBackThisGesture_ stops the second of those from firing after the first.
 */
#include "messages/LoadMoreView.h"

#include "messages/PullArrow.h"

namespace tendril {

using namespace platform;

LoadMoreView::LoadMoreView() : View(Rect{0, 0, 320, height}) {
    setBackgroundColor(Color::clear());
    setOpaque(false);
    moreStatusLabel_ = std::make_shared<Label>(Rect{0, 7, 320, 20});
    moreStatusLabel_->setFont(Font::boldSystemFont(13));
    moreStatusLabel_->setTextColor(Color::rgb(120, 96, 94));
    moreStatusLabel_->setBackgroundColor(Color::clear());
    moreStatusLabel_->setOpaque(false);
    moreStatusLabel_->setTextAlignment(TextAlignment::Center);
    moreStatusLabel_->setText(pullText);
    // The arrow is scaled into the footer's height.
    moreArrowImageView_ = std::make_shared<ImageView>(Rect{30, 2, 17, 29});
    moreArrowImageView_->setImage(pullArrowPicture(false));
    moreArrowImageView_->setContentMode(ContentMode::ScaleAspectFit);
    moreIndicator_ = std::make_shared<ActivitySpinner>(ActivitySpinner::Style::Gray);
    // The spinner is centred on the arrow's spot: 30 + 17 / 2 = 38.5.
    moreIndicator_->setCenter({38.5, height / 2});
    addSubview(moreStatusLabel_);
    addSubview(moreArrowImageView_);
    addSubview(moreIndicator_);
}

void LoadMoreView::setupWithOwner() {
    auto owner = std::static_pointer_cast<ScrollView>(owner_.lock());
    if (!owner) return;
    // The footer goes just under the content, with its spinner stopped and hidden.
    setFrame({0, owner->contentSize().height, 320, height});
    moreIndicator_->stopAnimating();
}

double LoadMoreView::limitOf(const ScrollView& scrollView) {
    // The offset at which the content's bottom meets the view's bottom, e.g. 800 of content in a
    // 460-high view gives 340.
    return scrollView.contentSize().height - scrollView.frame().height();
}

void LoadMoreView::callBack() {
    calledBackThisGesture_ = true;
    if (delegate_) delegate_->moreViewDidCallBack();
}

void LoadMoreView::scrollViewWillBeginDragging(ScrollView&) {
    isDragging_ = true;
    calledBackThisGesture_ = false;
}

// Momentum keeps the label and arrow updating, as a drag does.
void LoadMoreView::scrollViewWillBeginDecelerating(ScrollView&) { isDragging_ = true; }

void LoadMoreView::scrollViewDidScroll(ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    const double limit = limitOf(scrollView);
    // Nothing changes before the end is passed, nor while neither dragging nor decelerating.
    if (!isDragging_ || y <= limit) return;
    // With limit 340 the text and arrow flip at an offset above 373.
    const bool armed = y > limit + height;
    Animation::animate(AnimationOptions{}, [this, armed] {
        moreStatusLabel_->setText(armed ? releaseText : pullText);
        moreArrowImageView_->setTransform(armed ? AffineTransform::rotation(arrowTurn)
                                                : AffineTransform::identity());
    });
}

void LoadMoreView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    isDragging_ = false;
    // Letting go more than 33 points past the end calls back at once.
    if (scrollView.contentOffset().y > limitOf(scrollView) + height) callBack();
}

void LoadMoreView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    isDragging_ = false;
    if (calledBackThisGesture_) return;
    // Coming to rest above limit − 3, e.g. past 337 with limit 340, calls back unless this gesture
    // already did.
    if (scrollView.contentOffset().y > limitOf(scrollView) - endMargin) callBack();
}

} // namespace tendril
