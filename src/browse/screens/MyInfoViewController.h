#pragma once

#include "browse/AsyncImageView.h"
#include "browse/BabyHeader.h"
#include "browse/MyUIButton.h"
#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "model/BabyInfo.h"
#include "model/Database.h"
#include "model/PhotoInfo.h"
#include "platform/device/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril {

// The first tab: the signed-in family's own page. The baby header sits on top of one
// scrolling area; under it the photo wall, as a timeline grouped by shooting day or as a
// four-column grid, 20 photos a page, with pull-to-refresh and load-more. Every answer of the
// service is written into the local store first and the wall is drawn from the store, so
// without network the page shows what it last saw. The page also shows the service's notice
// banner, changes the baby's avatar, starts taking a new photo and opens the detail page.
//
// The calls run synchronously on the main thread behind the busy indicator; the notice call
// runs on the worker pool.
class MyInfoViewController : public platform::ViewController,
                             public platform::ScrollViewDelegate,
                             public RefreshViewDelegate,
                             public LoadMoreViewDelegate,
                             public platform::ImagePickerControllerDelegate {
public:
    // Tags the wall's views carry.
    static constexpr int gridTileTag = 98;
    static constexpr int timelineTag = 109;
    static constexpr int newPhotoPickerTag = 99;
    static constexpr double wallHeight = 368;

    MyInfoViewController();
    ~MyInfoViewController() override;
    const char* className() const override { return "MyInfoViewController"; }

    // What the page shows.
    const std::optional<BabyInfo>& babyInfo() const { return babyInfo_; }
    const std::vector<PhotoInfo>& arrPhotos() const { return arrPhotos_; }
    int pageoffset() const { return pageoffset_; }
    long long total() const { return total_; }
    long long blessnum() const { return blessnum_; }
    int displayflg() const { return displayflg_; }
    int startHeight() const { return startHeight_; }
    BabyHeader& header() { return *header_; }
    platform::ScrollView& scrollView() { return *scrollView_; }
    RefreshView& refreshView() { return *refreshView_; }
    LoadMoreView& moreView() { return *moreView_; }
    platform::WebView* webView() const { return webView_.get(); }
    platform::Button& layoutButton() { return *layoutButton_; }

    // Loads page `page` (the service's answer into the store, then the page from the store)
    // and draws it; draws the page loaded last.
    void getPhotoList(int page);
    void showPhotoList();

    // The user's actions.
    void doRefresh();
    void changeLayout();
    void relative();
    void takePhoto(platform::View& sender);
    void photoClick(MyUIButton& tile);
    void photoOneClick(platform::Control& tile);
    void closeNotice();

    // ScrollViewDelegate, forwarded to the refresh and load-more controls.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void refreshViewDidCallBack() override;
    void moreViewDidCallBack() override;

    void imagePickerControllerDidFinishPicking(platform::ImagePickerController& picker,
                                               const platform::PickedPicture& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setNaviButtons();
    void showMyInfoView();
    void showHeader();
    void clearWall();
    void drawGrid();
    void drawTimeline();
    void addTodayBlock(const std::string& today);
    std::shared_ptr<platform::View> makeDayHeader(const std::string& day, std::optional<int> count);
    void addViewnum(const std::string& photoid);
    void openDetail(const std::string& photoid, int tag, const std::string& uploadflg);
    // Runs `step` on this screen 0.1 s later on the main loop, unless the screen is gone.
    void afterDelay(std::function<void(MyInfoViewController&)> step);

    void getNoticeUrl();
    void showNoticeUrl(double height, const std::string& html);

    void changeAvatar(const platform::ImageRef& picture);
    void presentPicker(bool forNewPhoto, platform::ImagePickerSource source);
    void showPhoto(const platform::ImageRef& picture, std::string shoottime);

    std::optional<Database> database() const;

    std::optional<BabyInfo> babyInfo_;
    std::vector<PhotoInfo> arrPhotos_;
    int pageoffset_ = 1;
    long long total_ = 0;
    long long blessnum_ = 0;
    int displayflg_ = 0;
    int startHeight_ = 120;
    std::string shoottime_;

    std::shared_ptr<BabyHeader> header_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<RefreshView> refreshView_;
    std::shared_ptr<LoadMoreView> moreView_;
    std::shared_ptr<platform::Button> layoutButton_;
    std::shared_ptr<platform::WebView> webView_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::ActionSheet> avatarSheet_;
};

} // namespace tendril
