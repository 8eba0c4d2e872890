#pragma once

#include "browse/AvatarButton.h"
#include "browse/MyUIButton.h"
#include "detail/BlessingList.h"
#include "detail/DetailPhoto.h"
#include "detail/screens/BlessInputBar.h"
#include "detail/screens/BlessTable.h"
#include "detail/screens/DetailFactsView.h"
#include "detail/screens/DetailOwnerBar.h"
#include "detail/screens/DetailToolBar.h"
#include "detail/screens/PhotoPager.h"
#include "messages/LoadMoreView.h"
#include "model/Database.h"
#include "net/ServiceCall.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shared/routes/DetailRoutes.h"

#include <memory>
#include <optional>
#include <string>

namespace tendril {

// What the opener of a detail page says: the photo to show first, a user (the owner on a
// friend's page, the signed-in user otherwise), the page (of 20) of the opener's list that
// holds it (none from a message), the size of the whole list and which list it is.
struct DetailOpening {
    std::string photoid;
    std::string userid;
    std::optional<int> pageIndex;
    int total = 0;
    PhotoListKind interfaceFlg = PhotoListKind::MainList;
};

// The design both detail pages share: one photo large with its owner, time, place, view
// count and description; horizontal pages through the photos of the opener's list, which
// load further pages of that list by themselves; the blessing list under the photo with
// its replies, the input bar that rises with the keyboard, likes, and the tool bar. The
// twins (`MyPhotoDetailViewController` for the family's own photos,
// `AttentionPhotoDetailViewController` for other families') supply their records, list
// calls, right bar button and deletion.
//
// Everything the page shows is first written to the local store and drawn from it, so a
// page seen once opens without network. Calls are synchronous on the main thread, as the
// user waits for them; only pictures load in the background. Nothing is removed from the
// screen or the store unless the service said yes. When the service says the photo is no
// longer there (its owner deleted it meanwhile), the page says so and closes.
class PhotoDetailViewController : public platform::ViewController,
                                  public platform::ScrollViewDelegate,
                                  public LoadMoreViewDelegate,
                                  public platform::ActionSheetDelegate {
public:
    // The tag of the transparent button under the input bar that closes it.
    static constexpr int coverTag = 401;
    // Alerts with this tag return to the previous screen when dismissed.
    static constexpr int closingAlertTag = 1;
    static constexpr double likeShowSeconds = 3;

    ~PhotoDetailViewController() override;

    // The page's state, in the names of the opener's values.
    const std::string& photoid() const { return photoid_; }
    const std::string& userid() const { return userid_; }
    int pageIndex() const { return pageIndex_.value_or(0); }
    int total() const { return total_; }
    PhotoListKind interfaceFlg() const { return interfaceFlg_; }
    const std::string& likeNum() const { return likeNum_; }
    const std::string& viewNum() const { return viewNum_; }
    int isLike() const { return isLike_; }
    // The index in the opener's list of the photo in view, or -1.
    int photoInView() const { return inView_; }
    // The photo in view, as its page carries it.
    std::optional<DetailPhoto> photoShown() const;

    // The parts (the view must be loaded).
    PhotoPager& pager() { return *pager_; }
    platform::ScrollView& scrollView() { return pager_->scrollView(); }
    platform::ScrollView& baseScrollView() { return *baseScrollView_; }
    DetailOwnerBar& ownerBar() { return *ownerBar_; }
    DetailFactsView& facts() { return *facts_; }
    DetailToolBar& toolBar() { return *toolBar_; }
    platform::TableView& blessListTableView() { return *blessTableView_; }
    LoadMoreView& moreView() { return *moreView_; }
    const BlessingList& blessings() const { return blessings_; }
    BlessInputBar* blessSendedView() const { return blessSendedView_.get(); }
    platform::View& likeImageView() { return *likeImageView_; }
    platform::Label& likeLabel() { return *likeLabel_; }
    platform::View* guideImageView() const { return guideImageView_.get(); }

    // The user's actions.
    void showBigPhoto(MyUIButton& page);
    void photoBlessClick();
    void replyButtonClick(AvatarButton& button);
    void setBlessSendedView();
    void blessSendedButtonClick();
    void hideReply();
    void toolLikeButtonClick();
    void photoDeleteClick();
    void avatarAndUserNameButtonClick(const std::string& userid, const std::string& username);
    void displayReply(int section);
    void deleteBlessRow(platform::IndexPath indexPath);
    void closeGuideView();
    void moreViewDidCallBack() override;

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView& scrollView) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int index) override;

protected:
    explicit PhotoDetailViewController(DetailOpening opening);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // What the twins do their own way.
    virtual bool isOwnPage() const = 0;
    // The photo a page carries (its record).
    virtual DetailPhoto photoOf(const MyUIButton& page) const = 0;
    // The list call for page `pageIndex` of the opener's list.
    virtual ServiceCall listCall() const = 0;
    // Writes a successful list answer (to the store, or keeps its records as the page).
    virtual void storeListReply(const JsonValue& reply) = 0;
    // `listData` becomes page `pageIndex` read back from the store (or stays as it is where
    // nothing is stored).
    virtual void readListPage() = 0;
    virtual bool hasListData() const = 0;
    virtual std::size_t listDataCount() const = 0;
    virtual void dropListData() = 0;
    // Builds the pages of `listData` (addPhotoPage for each, record attached).
    virtual void buildPages() = 0;
    // The single photo of a message: its detail answer stored, then read back by photoid
    // into `listData`.
    virtual void storeDetailReply(const JsonValue& photodetail) = 0;
    virtual void readMessagePhoto() = 0;
    // A count of the photo on `page` changed: the record takes it and is stored.
    enum class Count { Likes, Views, Blessings };
    virtual void saveCount(MyUIButton& page, Count count, const std::string& value) = 0;
    // The right bar button for the photo in view.
    virtual void setUpRightButton() = 0;
    // The user confirmed the deletion of the photo in view.
    virtual void deleteConfirmed() = 0;
    // The service no longer has the photo: the page's own stored copy goes.
    virtual void forgetPhoto(const std::string& photoid) = 0;
    // Whether the photo in view can be liked and blessed (the own page: not while it is
    // only on the phone).
    virtual bool acceptsBlessings() const { return true; }
    // Whether the user may delete the photo in view.
    virtual bool offersDelete() const = 0;

    // For the twins.
    Database database() const;
    MyUIButton& addPhotoPage(int position, const DetailPhoto& photo);
    // After buildPages: shows the photo `photoid` if it is among them.
    void finishShowData();
    void doPhotoListLoad();
    void doMsgPhotoLoad();
    // Shows an alert that closes the page when dismissed (tag 1; the home page reloads).
    void showClosingAlert(const std::string& message);
    // Closes the page: the home page reloads on its next appearance.
    void closePage();
    // After a failed call: when the service no longer has the photo, the failure alert
    // closes the page; answers whether it did so. Otherwise shows the failure alert.
    void showFailure(const ServiceReply& reply, bool checkNotFound = false);
    MyUIButton* pageInView() const;
    bool online() const;

    std::string photoid_;
    std::string userid_;
    std::optional<int> pageIndex_;
    int total_ = 0;
    PhotoListKind interfaceFlg_ = PhotoListKind::MainList;
    std::string likeNum_;
    std::string viewNum_;
    int isLike_ = 0;
    int inView_ = -1;

private:
    void buildViews();
    void attachMoreView();
    void showGuide();
    // The photo with index g came into view: its information, picture and blessings.
    void showPhotoInView(int globalIndex);
    void showInformation(MyUIButton& page);
    void doSetPhotoSizeAndOrigin(int globalIndex);
    void relayout();
    void addViewnum(MyUIButton& page);
    void judgePhotoLiked(const std::string& photoid);
    void refreshBlessList();
    void reloadBlessTable();
    void loadNextListPage(int photoIndex);
    bool photoIsGone(const ServiceReply& failed);
    void showLikeAnimation();
    void timerFired();
    void removeInputBar(bool animated);
    void sendedBlessResponse(const std::string& text);
    void revertBlessResponse(const std::string& text);

    std::shared_ptr<platform::ScrollView> baseScrollView_;
    std::unique_ptr<PhotoPager> pager_;
    std::shared_ptr<DetailOwnerBar> ownerBar_;
    std::shared_ptr<DetailFactsView> facts_;
    std::shared_ptr<DetailToolBar> toolBar_;
    std::shared_ptr<platform::TableView> blessTableView_;
    std::shared_ptr<LoadMoreView> moreView_;
    std::shared_ptr<platform::View> likeImageView_;
    std::shared_ptr<platform::Label> likeLabel_;
    std::shared_ptr<platform::View> guideImageView_;
    std::shared_ptr<BlessInputBar> blessSendedView_;
    std::shared_ptr<platform::Button> cover_;
    std::shared_ptr<platform::ViewController> viewer_;
    std::shared_ptr<platform::ActionSheet> deleteSheet_;
    BlessingList blessings_;
    BlessTable blessTable_{blessings_};
    // 1: the input bar sends a blessing; 0: a reply to blessID / replyUid.
    int sendedButtonFlg_ = 1;
    std::string blessID_;
    std::string replyUid_;
    bool moreAttached_ = false;
    // A pull past the last photo asked for the page after it; the pager goes there once
    // its deceleration has begun.
    std::optional<int> pendingPageStart_;
    std::uint64_t likeTimer_ = 0;
};

} // namespace tendril
