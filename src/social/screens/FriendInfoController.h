#pragma once

#include "browse/BabyHeader.h"
#include "browse/MyUIButton.h"
#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "model/AttenPhotoInfo.h"
#include "model/BabyEntity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "shared/routes/SocialRoutes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril {

// Another family's page: the baby header with its counters, the family's photos as a
// four-column grid, 20 a page with pull-to-refresh and load-more, and a "关注" button in
// the navigation bar. A private album shows "只有好友才能查看哦" under the header instead of
// photos. Tapping a tile opens the photo's detail page, paging through this family's photos.
//
// Nothing of the page is stored: every opening and every pull asks the service again, and a
// failed call keeps what the page showed. The calls run synchronously on the main thread
// behind the busy indicator; the avatar loads on the worker pool.
class FriendInfoController : public platform::ViewController,
                             public platform::ScrollViewDelegate,
                             public RefreshViewDelegate,
                             public LoadMoreViewDelegate {
public:
    static constexpr int gridTileTag = 98;
    static constexpr double pageHeight = 416;
    static constexpr const char* lockedText = "只有好友才能查看哦";

    explicit FriendInfoController(FriendInfoRoute route);
    ~FriendInfoController() override;
    const char* className() const override { return "FriendInfoController"; }

    const std::string& friendUserid() const { return friendUserid_; }
    const std::string& username() const { return username_; }
    int pageoffset() const { return pageoffset_; }
    // The photos of the page received last.
    const std::vector<AttenPhotoInfo>& arrPhotos() const { return arrPhotos_; }
    const std::optional<BabyEntity>& baby() const { return baby_; }
    const std::string& birthday() const { return birthday_; }
    const std::string& pUrl() const { return pUrl_; }
    bool isFollowed() const { return followed_; }
    // True while the page shows the private album's notice instead of photos.
    bool showsLockedAlbum() const { return lockedLabel_ && !lockedLabel_->isHidden(); }

    platform::Button& btnAttention() { return *btnAttention_; }
    BabyHeader& header() { return *header_; }
    platform::ScrollView& scrollView() { return *scrollView_; }
    platform::Label& lockedLabel() { return *lockedLabel_; }
    RefreshView& refreshView() { return *refreshView_; }
    LoadMoreView& moreView() { return *moreView_; }

    // Loads the baby and the first photo page again; loads page `page` of the photos.
    void loadPage();
    void getPhotoList(int page);

    // The user's actions.
    void attentionClick();
    void photoClick(MyUIButton& tile);

    // ScrollViewDelegate, forwarded to the refresh and load-more controls.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void refreshViewDidCallBack() override;
    void moreViewDidCallBack() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void makeFollowButton();
    void askFollowState();
    void setFollowed(bool followed);
    void clearPage();
    void removeTiles();
    void showHeader();
    void showLockedAlbum();
    void drawGrid(int page);

    std::string friendUserid_;
    std::string username_;
    int pageoffset_ = 1;
    long long total_ = 0;
    std::vector<AttenPhotoInfo> arrPhotos_;
    std::optional<BabyEntity> baby_;
    std::string birthday_;
    std::string pUrl_;
    bool followed_ = false;

    std::shared_ptr<platform::Button> btnAttention_;
    std::shared_ptr<BabyHeader> header_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::Label> lockedLabel_;
    std::shared_ptr<RefreshView> refreshView_;
    std::shared_ptr<LoadMoreView> moreView_;
};

} // namespace tendril
