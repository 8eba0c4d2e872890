#pragma once

#include "messages/ActivitySpinner.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>

namespace tendril {

class LoadMoreViewDelegate {
public:
    virtual ~LoadMoreViewDelegate() = default;
    // The list was pulled up 33 points past its end and let go, or came to rest at its end.
    virtual void moreViewDidCallBack() {}
};

// The load-more footer, 33 points high under the last row. Like the refresh header it
// only watches the owner's scrolling, which the owning screen forwards; set `owner` and
// `delegate`, then call setupWithOwner, and again whenever the content grows.
//
// One gesture calls back at most once: a drag let go past the end calls back on release
// and not again when the bounce comes to rest at the bottom.
//
// The owner is held weakly, the delegate not at all. Main thread only.
class LoadMoreView : public platform::View {
public:
    static constexpr double height = 33;
    static constexpr double endMargin = 3;
    static constexpr double arrowTurn = 3.14;
    static constexpr const char* pullText = "上拉可以加载更多...";
    static constexpr const char* releaseText = "松开加载更多...";

    LoadMoreView();
    const char* className() const override { return "LoadMoreView"; }

    void setOwner(platform::ScrollView& owner) { owner_ = owner.weak_from_this(); }
    LoadMoreViewDelegate* delegate() const { return delegate_; }
    void setDelegate(LoadMoreViewDelegate* delegate) { delegate_ = delegate; }
    // Moves the footer under the owner's content: (0, content height, 320, 33).
    void setupWithOwner();

    void scrollViewWillBeginDragging(platform::ScrollView& scrollView);
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView);
    void scrollViewDidScroll(platform::ScrollView& scrollView);
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate);
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView);

    ActivitySpinner* moreIndicator() const { return moreIndicator_.get(); }
    platform::Label* moreStatusLabel() const { return moreStatusLabel_.get(); }
    platform::ImageView* moreArrowImageView() const { return moreArrowImageView_.get(); }
    bool isDragging() const { return isDragging_; }

private:
    static double limitOf(const platform::ScrollView& scrollView);
    void callBack();

    std::shared_ptr<ActivitySpinner> moreIndicator_;
    std::shared_ptr<platform::Label> moreStatusLabel_;
    std::shared_ptr<platform::ImageView> moreArrowImageView_;
    std::weak_ptr<platform::View> owner_;
    LoadMoreViewDelegate* delegate_ = nullptr;
    bool isDragging_ = false;
    bool calledBackThisGesture_ = false;
};

} // namespace tendril
