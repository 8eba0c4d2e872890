/*
 * Builds and drives the pull-to-refresh header. The constructor lays out a status line, a
 * last-updated line, the arrow and a spinner, and setupWithOwner puts the header just above the
 * list's top edge. The owning screen forwards its list's drag and scroll calls: while the user
 * drags, the texts and the arrow flip once the list passes 60 points above its top, and letting go
 * there calls the delegate. startLoading and stopLoading change the list's inset to hold the
 * header open or close it, swap the arrow for the spinner and back, and stamp the update time.
 */
#include "messages/RefreshView.h"

#include "messages/PullArrow.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

namespace tendril {

using namespace platform;

namespace {

// Both text lines share this style, and each is marked to stretch with the header's width.
std::shared_ptr<Label> makeLine(Rect frame, Font font) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(std::move(font));
    label->setTextColor(Color::rgb(120, 96, 94));
    label->setBackgroundColor(Color::clear());
    label->setOpaque(false);
    label->setTextAlignment(TextAlignment::Center);
    label->setAutoresizingMask(Autoresizing::FlexibleWidth);
    return label;
}

} // namespace

// The header starts 60 points above a 320-wide parent's top edge, and setupWithOwner later sets
// its width to the owner's.
RefreshView::RefreshView() : View(Rect{0, -height, 320, height}) {
    setBackgroundColor(Color::clear());
    setOpaque(false);
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    refreshStatusLabel_ = makeLine({0, 12, 320, 20}, Font::boldSystemFont(13));
    refreshStatusLabel_->setText(pullText);
    refreshLastUpdatedTimeLabel_ = makeLine({0, 32, 320, 18}, Font::systemFont(12));
    refreshArrowImageView_ = std::make_shared<ImageView>(Rect{25, 10, 23, 40});
    refreshArrowImageView_->setImage(pullArrowPicture(true));
    refreshIndicator_ = std::make_shared<ActivitySpinner>(ActivitySpinner::Style::Gray);
    // The spinner is centred on the arrow's frame (25 + 23/2 = 36.5, 10 + 40/2 = 30), so it takes
    // the arrow's place while loading.
    refreshIndicator_->setCenter({36.5, 30});
    for (const std::shared_ptr<View>& part : std::initializer_list<std::shared_ptr<View>>{
             refreshStatusLabel_, refreshLastUpdatedTimeLabel_, refreshArrowImageView_, refreshIndicator_})
        addSubview(part);
}

// This is null once the list is gone, so callers check it before use.
std::shared_ptr<ScrollView> RefreshView::owner() const {
    return std::static_pointer_cast<ScrollView>(owner_.lock());
}

// Index 0 puts the header behind the list's other subviews. The frame at y -60 keeps it above the
// content's origin, so it is seen only while the list is pulled down.
void RefreshView::setupWithOwner(ScrollView& owner, RefreshViewDelegate* delegate) {
    owner_ = owner.weak_from_this();
    delegate_ = delegate;
    owner.insertSubview(shared_from_this(), 0);
    setFrame({0, -height, owner.bounds().width(), height});
    refreshIndicator_->stopAnimating();
}

void RefreshView::scrollViewWillBeginDragging(ScrollView&) {
    // Drags are tracked only when no load is running.
    if (!isLoading_) isDragging_ = true;
}

void RefreshView::scrollViewDidScroll(ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if (isLoading_) {
        // Keep the header's room only while the header is in view, so it never stays
        // pinned over the rows once the list is scrolled up.
        if (y > 0) {
            scrollView.setContentInset({});
        } else if (y >= -height) {
            EdgeInsets inset = scrollView.contentInset();
            inset.top = -y;
            scrollView.setContentInset(inset);
        }
        return;
    }
    // Only a user's drag above the top changes the texts, and any scroll at or below the top
    // leaves them as they are.
    if (!isDragging_ || y >= 0) return;
    // The header is armed once the list is more than 60 points past its top, and then the arrow
    // turns by arrowTurn to point up.
    const bool armed = y < -height;
    Animation::animate(AnimationOptions{}, [this, armed] {
        refreshStatusLabel_->setText(armed ? releaseText : pullText);
        refreshArrowImageView_->setTransform(armed ? AffineTransform::rotation(arrowTurn)
                                                   : AffineTransform::identity());
    });
}

void RefreshView::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (isLoading_) return;
    // The drag mark is cleared first. Only a release at 60 or more points past the top reaches the
    // delegate, and with no delegate nothing happens.
    isDragging_ = false;
    if (scrollView.contentOffset().y <= -height && delegate_) delegate_->refreshViewDidCallBack();
}

void RefreshView::startLoading() {
    // The flag is set before the inset animation, so any scroll calls forwarded meanwhile take the
    // loading branch. An inset of 60 with an offset of -60 holds the header open during the load.
    isLoading_ = true;
    auto list = owner();
    Animation::animate(0.3, [&] {
        if (list) {
            list->setContentInset({height, 0, 0, 0});
            list->setContentOffset({0, -height});
        }
    });
    refreshStatusLabel_->setText(loadingText);
    refreshArrowImageView_->setHidden(true);
    refreshIndicator_->startAnimating();
}

void RefreshView::stopLoading() {
    // The flag is cleared first so that forwarded scroll calls stop adjusting the inset. The arrow
    // is turned back to point down, and the last-updated line gets the current time as MM-dd
    // HH:mm:ss.
    isLoading_ = false;
    auto list = owner();
    Animation::animate(0.3, [&] {
        if (list) {
            list->setContentInset({});
            // An answer that comes while the list still settles from the pull (an
            // asynchronous load) ends that settling, which would stop at the old edge.
            list->setContentOffset({0, 0}, false);
        }
        refreshArrowImageView_->setTransform(AffineTransform::identity());
    });
    refreshLastUpdatedTimeLabel_->setText("最后更新: " +
                                          DateFormatter("MM'-'dd HH':'mm':'ss").format(Date::now()));
    refreshStatusLabel_->setText(pullText);
    refreshArrowImageView_->setHidden(false);
    refreshIndicator_->stopAnimating();
}

} // namespace tendril
