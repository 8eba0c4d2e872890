#pragma once

#include "browse/AsyncImageView.h"
#include "browse/WaterfallLayout.h"
#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "model/AttenPhotoInfo.h"
#include "net/FormDataRequest.h"
#include "net/ServiceCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace tendril {

// The second tab: other families' photos as a three-column waterfall, in two feeds switched
// in the navigation bar, "我关注的" (the families the user follows) and "zev" (the show
// feed). Each feed is paged 20 photos at a time with pull-to-refresh and load-more, kept in
// the local store, and drawn from the store without network. A tap opens the photo's
// detail page.
//
// The feed calls run asynchronously; their answers arrive on the main thread, where they
// are stored and drawn. An answer is drawn into the feed it was asked for: switching feeds
// cancels the call still running.
class AttentionViewController : public platform::ViewController,
                                public platform::ScrollViewDelegate,
                                public RefreshViewDelegate,
                                public LoadMoreViewDelegate {
public:
    static constexpr int followedButtonTag = 103;
    static constexpr int showButtonTag = 104;
    static constexpr int tipTag = 998;
    static constexpr double tileWidth = 100;

    AttentionViewController();
    ~AttentionViewController() override;
    const char* className() const override { return "AttentionViewController"; }

    const std::vector<AttenPhotoInfo>& arrPhotos() const { return arrPhotos_; }
    int pageOffset() const { return pageOffset_; }
    long long total() const { return total_; }
    int showFlg() const { return showFlg_; }
    const WaterfallLayout& layout() const { return layout_; }
    platform::ScrollView& scrollView() { return *scrollView_; }
    LoadMoreView& moreView() { return *moreView_; }
    bool isLoading() const { return request_ != nullptr; }

    void refresh();
    void changeBtnClick(platform::Control& button);
    void photoClick(platform::Control& tile);
    void closeGuideView();

    // The tile height of a photo of that size: 100 points wide, a photo without a size
    // square.
    static int tileHeight(const MaybeText& width, const MaybeText& height);

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void refreshViewDidCallBack() override;
    void moreViewDidCallBack() override;

protected:
    void viewDidLoad() override;

private:
    void setNaviButton();
    void selectFeed(int showFlg);
    void getPhotos(int page);
    void requestFinished(const ServiceReply& reply, int showFlg, int page);
    void showData();
    void more();
    void goDetailView(const AttenPhotoInfo& photo, int tag);
    void addViewnum(const std::string& photoid);
    void cancelRequest();

    std::vector<AttenPhotoInfo> arrPhotos_;
    int pageOffset_ = 1;
    long long total_ = 0;
    int showFlg_ = 0;
    WaterfallLayout layout_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<RefreshView> refreshView_;
    std::shared_ptr<LoadMoreView> moreView_;
    std::shared_ptr<platform::Button> followedButton_;
    std::shared_ptr<platform::Button> showButton_;
    std::shared_ptr<FormDataRequest> request_;
};

} // namespace tendril
