#pragma once

#include "browse/BabyHeader.h"
#include "browse/MyUIButton.h"
#include "browse/PhotoView.h"
#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "model/AttenPhotoInfo.h"
#include "net/ServiceCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril {

// Another user's home page: the baby header with the photo and blessing counters, the
// photos as a four-column grid of 20 a page (or, for a private album the user may not see,
// "只有好友才能查看哦"), and a follow button in the navigation bar. Nothing of it is stored;
// every call runs synchronously behind the busy indicator, the avatar loads on the worker
// pool.
class FriendInfoController : public platform::ViewController,
                             public platform::ScrollViewDelegate,
                             public RefreshViewDelegate,
                             public LoadMoreViewDelegate {
public:
    static constexpr const char* privateAlbumText = "只有好友才能查看哦";

    FriendInfoController(std::string friendUserid, std::string username);
    ~FriendInfoController() override;
    const char* className() const override { return "FriendInfoController"; }

    const std::string& friendUserid() const { return friendUserid_; }
    const std::string& username() const { return username_; }
    int pageoffset() const { return pageoffset_; }
    long long total() const { return total_; }
    const std::vector<AttenPhotoInfo>& arrPhotos() const { return arrPhotos_; }
    const std::string& birthday() const { return birthday_; }
    const std::string& pUrl() const { return pUrl_; }
    BabyHeader& header() { return *header_; }
    platform::ScrollView& scrollView() { return *scrollView_; }
    platform::Button& btnAttention() { return *btnAttention_; }
    platform::Label& privateLabel() { return *privateLabel_; }
    RefreshView& refreshView() { return *refreshView_; }
    LoadMoreView& moreView() { return *moreView_; }
    bool isFollowed() const { return followed_; }
    // The grid's tiles, in page order.
    std::vector<PhotoView*> tiles() const;

    // The user's actions.
    void loadPage();
    void getPhotoList(int page);
    void attentionClick();
    void photoClick(MyUIButton& tile);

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
    // A call about the account shown: it stands where the common fields put the user.
    ServiceCall callForFriend(const std::string& urlKey) const;
    void askFollowState();
    void showFollowState(bool followed);
    void clearPage();
    void showPhotos(int page);
    void addViewnum(const std::string& photoid);

    std::string friendUserid_;
    std::string username_;
    int pageoffset_ = 1;
    long long total_ = 0;
    std::vector<AttenPhotoInfo> arrPhotos_;
    std::string birthday_;
    std::string pUrl_;
    bool followed_ = false;

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<BabyHeader> header_;
    std::shared_ptr<platform::Label> privateLabel_;
    std::shared_ptr<platform::Button> btnAttention_;
    std::shared_ptr<RefreshView> refreshView_;
    std::shared_ptr<LoadMoreView> moreView_;
    std::vector<std::shared_ptr<PhotoView>> tiles_;
};

} // namespace tendril
