#pragma once

#include "messages/ActivitySpinner.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <memory>

namespace tendril {

class RefreshViewDelegate {
public:
    virtual ~RefreshViewDelegate() = default;
    // The list was pulled down past the header and let go: reload (startLoading first).
    virtual void refreshViewDidCallBack() {}
};

// The pull-to-refresh header, 60 points high above a scrolling list. It keeps no data: the
// owning screen forwards its list's drag and scroll calls, the header changes its texts
// and arrow and, when the list is let go 60 or more points past its top, calls back.
//
//     refreshView_->setupWithOwner(*scrollView_, this);
//     void scrollViewDidScroll(ScrollView& list) override { refreshView_->scrollViewDidScroll(list); }
//     void refreshViewDidCallBack() override { refreshView_->startLoading(); reload();
//     refreshView_->stopLoading(); }
//
// The owner is held weakly, the delegate not at all (it must outlive the header or clear it).
// Main thread only.
class RefreshView : public platform::View {
public:
    static constexpr double height = 60;
    static constexpr double arrowTurn = 3.14;
    static constexpr const char* pullText = "下拉可以刷新...";
    static constexpr const char* releaseText = "松开即刷新...";
    static constexpr const char* loadingText = "加载中...";

    RefreshView();
    const char* className() const override { return "RefreshView"; }

    // Puts the header behind the owner's content at (0, -60) across its width.
    void setupWithOwner(platform::ScrollView& owner, RefreshViewDelegate* delegate);
    void startLoading();
    void stopLoading();

    void scrollViewWillBeginDragging(platform::ScrollView& scrollView);
    void scrollViewDidScroll(platform::ScrollView& scrollView);
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate);

    ActivitySpinner* refreshIndicator() const { return refreshIndicator_.get(); }
    platform::Label* refreshStatusLabel() const { return refreshStatusLabel_.get(); }
    platform::Label* refreshLastUpdatedTimeLabel() const { return refreshLastUpdatedTimeLabel_.get(); }
    platform::ImageView* refreshArrowImageView() const { return refreshArrowImageView_.get(); }
    bool isLoading() const { return isLoading_; }
    bool isDragging() const { return isDragging_; }
    RefreshViewDelegate* delegate() const { return delegate_; }
    void setDelegate(RefreshViewDelegate* delegate) { delegate_ = delegate; }

private:
    std::shared_ptr<platform::ScrollView> owner() const;

    std::shared_ptr<ActivitySpinner> refreshIndicator_;
    std::shared_ptr<platform::Label> refreshStatusLabel_;
    std::shared_ptr<platform::Label> refreshLastUpdatedTimeLabel_;
    std::shared_ptr<platform::ImageView> refreshArrowImageView_;
    std::weak_ptr<platform::View> owner_;
    RefreshViewDelegate* delegate_ = nullptr;
    bool isLoading_ = false;
    bool isDragging_ = false;
};

} // namespace tendril
