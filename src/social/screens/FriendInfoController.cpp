/*
 * Shows another family's page, built in three steps. `loadView` creates the scroll view with the
 * header and the hidden private-album notice. `viewDidLoad` attaches the refresh and load-more
 * controls, asks whether the user follows this family, and loads the page. `loadPage` fetches the
 * baby and then photo page 1 through `getPhotoList`, which either shows the notice or replaces
 * `arrPhotos_` and lays out tiles tagged `gridTileTag`, so `removeTiles` can find them again.
 * Every service call is synchronous. The busy indicator that `loadPage` or `moreViewDidCallBack`
 * turns on is turned off inside `getPhotoList`, so those calls must stay paired.
 */
#include "social/screens/FriendInfoController.h"

#include "browse/PhotoGridLayout.h"
#include "browse/PhotoView.h"
#include "browse/TileResidency.h"
#include "messages/TDActivityIndicator.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/ui/AlertView.h"
#include "shared/FailureAlert.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/DetailRoutes.h"

namespace tendril {

using namespace platform;

namespace {

// The detail page's list kind for one family's photos, as the records carry it.
const std::string otherUserFlag = std::to_string(static_cast<int>(PhotoListKind::OtherUser));

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

// A call about the family shown: its account stands where the common fields put ours.
ServiceCall callAbout(const std::string& key, const std::string& friendUserid) {
    ServiceCall call(key, CommonFields::AppOnly);
    call.field("sid", LoginState().sid()).field("userid", friendUserid);
    return call;
}

} // namespace

FriendInfoController::FriendInfoController(FriendInfoRoute route)
    : friendUserid_(std::move(route.friendUserid)), username_(std::move(route.username)) {
    setTitle(username_);
}

FriendInfoController::~FriendInfoController() {
    // The scroll view's delegate is cleared only if it still points at this controller.
    if (scrollView_ && scrollView_->delegate() == this) scrollView_->setDelegate(nullptr);
    if (refreshView_) refreshView_->setDelegate(nullptr);
    if (moreView_) moreView_->setDelegate(nullptr);
}

void FriendInfoController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, pageHeight});
    root->setBackgroundColor(Color::white());
    scrollView_ = std::make_shared<ScrollView>(Rect{0, 0, 320, pageHeight});
    scrollView_->setBackgroundColor(Color::white());
    scrollView_->setAlwaysBounceVertical(true);
    root->addSubview(scrollView_);
    header_ = std::make_shared<BabyHeader>();
    scrollView_->addSubview(header_);
    lockedLabel_ = std::make_shared<Label>(Rect{0, 180, 320, 22});
    lockedLabel_->setText(lockedText);
    lockedLabel_->setFont(Font::systemFont(14));
    lockedLabel_->setTextAlignment(TextAlignment::Center);
    lockedLabel_->setTextColor(Color::white(0.4));
    lockedLabel_->setBackgroundColor(Color::clear());
    lockedLabel_->setHidden(true);
    scrollView_->addSubview(lockedLabel_);
    setView(root);
}

void FriendInfoController::viewDidLoad() {
    setNaviTitle(*this, username_);
    scrollView_->setDelegate(this);
    refreshView_ = std::make_shared<RefreshView>();
    refreshView_->setupWithOwner(*scrollView_, this);
    moreView_ = std::make_shared<LoadMoreView>();
    moreView_->setOwner(*scrollView_);
    moreView_->setDelegate(this);
    scrollView_->insertSubview(moreView_, 0);
    moreView_->setHidden(true);
    scrollView_->setContentInset({60, 0, 33, 0});
    scrollView_->setContentOffset({0, 0});

    makeFollowButton();
    // The follow-state query and the page load run one after the other, each behind its own busy
    // indicator.
    askFollowState();
    loadPage();
}

void FriendInfoController::makeFollowButton() {
    btnAttention_ = std::make_shared<Button>(Rect{0, 0, 50, 31});
    btnAttention_->setTitle("关注");
    btnAttention_->setTitleColor(Color::white());
    btnAttention_->titleLabel().setFont(Font::systemFont(12));
    btnAttention_->setBackgroundImageNamed("btn02.png");
    btnAttention_->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    btnAttention_->setBackgroundColor(Color::clear());
    btnAttention_->onTap = [this] { attentionClick(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(btnAttention_));
}

void FriendInfoController::askFollowState() {
    showBusy();
    const ServiceReply reply =
        ServiceCall("URL_ISATTENTIONUSER").field("attentUids", friendUserid_).startSynchronous();
    hideBusy();
    if (!reply.succeeded()) showFailureAlert(*this, reply);
    // The button reads "followed" only when the reply's `attentUids` equals this family's id
    // exactly. An empty family id always reads as not followed. After a failed call the alert
    // shows and the state is still set from the reply.
    setFollowed(!friendUserid_.empty() && reply.reply["attentUids"].textView() == friendUserid_);
}

void FriendInfoController::setFollowed(bool followed) {
    followed_ = followed;
    btnAttention_->setTitle(followed ? "已关注" : "关注");
}

void FriendInfoController::attentionClick() {
    // Unfollowing happens in the follow list.
    if (followed_) return;
    showBusy();
    // The root view takes no touches until the call returns. Touches come back before the result
    // is checked, so both the failure path and the success path get them.
    view()->setUserInteractionEnabled(false);
    const ServiceReply reply = ServiceCall("URL_ATTENTIONUSER")
                                   .field("attentUid", friendUserid_)
                                   .field("operate", 1)
                                   .startSynchronous();
    hideBusy();
    view()->setUserInteractionEnabled(true);
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // Only a successful call flips the button to the followed title.
    showMessageAlert("提交成功");
    setFollowed(true);
}

void FriendInfoController::loadPage() {
    showBusy();
    const ServiceReply reply = callAbout("URL_GETBABYINFO", friendUserid_).startSynchronous();
    // `getPhotoList` is what normally hides the indicator, so this path must hide it itself.
    if (!reply.succeeded()) {
        // The header and the grid keep what they showed.
        hideBusy();
        showFailureAlert(*this, reply);
        return;
    }
    // The page is cleared only after a successful reply, so a failure keeps what was shown.
    clearPage();
    const JsonValue& babyinfo = reply.reply["babyinfo"];
    // An account without a baby answers an empty object: the header stays cleared.
    if (babyinfo.isObject() && babyinfo.size() > 0) {
        baby_ = records::babyEntityFromReply(babyinfo);
        showHeader();
    }
    // This call also turns off the busy indicator started above.
    getPhotoList(1);
}

void FriendInfoController::clearPage() {
    // Paging starts again from page 1.
    pageoffset_ = 1;
    header_->clear();
    baby_.reset();
    birthday_.clear();
    pUrl_.clear();
    removeTiles();
    lockedLabel_->setHidden(true);
    moreView_->setHidden(true);
}

void FriendInfoController::removeTiles() {
    // `auto` takes a copy of the subview list, so removing tiles does not change the list being
    // walked.
    const auto children = scrollView_->subviews();
    for (const auto& child : children)
        if (child->tag() == gridTileTag) child->removeFromSuperview();
}

void FriendInfoController::showHeader() {
    const BabyEntity& baby = *baby_;
    // Fields the reply lacks become empty strings.
    birthday_ = baby.birthday.value_or("");
    pUrl_ = baby.photourl.value_or("");
    header_->showBaby(baby.nickname.value_or(""), baby.gender.value_or(""), baby.datediff.value_or(""),
                      pUrl_);
    // Without a picture of the baby the header keeps the cleared page's large placeholder.
    if (pUrl_.empty()) header_->headImage().setDefaultImage("head_l.png");
}

void FriendInfoController::getPhotoList(int page) {
    const ServiceReply reply = callAbout("URL_GETPHOTOLIST", friendUserid_)
                                   .field("phototype", 1)
                                   .field("pageoffset", page)
                                   .field("hitperpage", photogrid::pageSize)
                                   .startSynchronous();
    // This ends the busy indicator begun by the caller, before the result is even checked.
    hideBusy();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    const JsonValue& answer = reply.reply;
    // An album marked "true" as text shows the private-album notice instead of tiles and leaves
    // `pageoffset_` unchanged.
    if (answer["album_encrypt"].textView() == "true") {
        showLockedAlbum();
        return;
    }
    // The reply names the page it holds; one that does not is the page asked for.
    const long long replied = answer["pageoffset"].intValue();
    // If page 2 was asked for and the reply names no page (or a page below 1), page 2 is shown. If
    // the reply names page 3, page 3 is shown.
    const int shown = replied >= 1 ? static_cast<int>(replied) : page;
    total_ = answer["total"].intValue();
    const MaybeText viewer = LoginState().userid();
    std::vector<AttenPhotoInfo> photos;
    const auto items = answer["searchresult"].items();
    // Items that are not objects are skipped, and each photo's index is the count kept so far. For
    // example, items [object, null, object] get indices 0 and 1.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].isObject()) continue;
        photos.push_back(records::attenPhotoInfoFromFeedItem(items[i], viewer, otherUserFlag, shown,
                                                             photos.size(), answer["total"]));
    }
    // Only the latest page's photos are kept; tiles of earlier pages stay in the scroll view.
    arrPhotos_ = std::move(photos);
    pageoffset_ = shown;
    header_->setCounts(total_, answer["blessnum"].intValue());
    drawGrid(shown);
}

void FriendInfoController::showLockedAlbum() {
    removeTiles();
    arrPhotos_.clear();
    total_ = 0;
    moreView_->setHidden(true);
    // The content keeps the height of one empty page, so the header and the notice stay in place.
    scrollView_->setContentSize({320, photogrid::contentHeight(1, 0)});
    lockedLabel_->setHidden(false);
}

void FriendInfoController::drawGrid(int page) {
    lockedLabel_->setHidden(true);
    // Page 1 replaces all tiles and scrolls to the top. Later pages add tiles at their page's
    // positions below the existing ones.
    if (page == 1) {
        removeTiles();
        scrollView_->setContentOffset({0, 0});
    }
    const int count = static_cast<int>(arrPhotos_.size());
    scrollView_->setContentSize({320, photogrid::contentHeight(page, count)});
    // The tile's tap handler holds only a weak reference, so a tap after the controller is gone
    // does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    for (int i = 0; i < count; ++i) {
        const AttenPhotoInfo& photo = arrPhotos_[static_cast<std::size_t>(i)];
        auto tile = std::make_shared<PhotoView>(photogrid::tileFrame(page, i));
        tile->setTag(gridTileTag);
        tile->setPhotoid(photo.photo_id.value_or(""));
        tile->setUserid(friendUserid_);
        tile->setPhotoUrl(photo.small_photo_name.value_or(""));
        tile->setBirthday(birthday_);
        tile->setShoottime(photo.shoottime.value_or(""));
        tile->setDifftime(photo.diffdate.value_or(""));
        tile->setUploadflg("1");
        tile->setPhotoindex(photogrid::photoIndex(page, i));
        tile->onPhotoClick = [weak](MyUIButton& button) {
            if (auto self = weak.lock()) static_cast<FriendInfoController&>(*self).photoClick(button);
        };
        scrollView_->addSubview(tile);
    }
    // The load-more control shows while the total exceeds the photos shown so far. With 20 a page
    // and a total of 45, page 2 keeps it (45 > 40) and page 3 hides it (45 ≤ 60).
    if (total_ > static_cast<long long>(photogrid::pageSize) * page) {
        moreView_->setHidden(false);
        moreView_->setupWithOwner();
    } else {
        moreView_->setHidden(true);
    }
    // Tile residency is refreshed for the new layout; scrolling refreshes it again.
    TileResidency::update(*scrollView_);
}

void FriendInfoController::photoClick(MyUIButton& tile) {
    const std::string photoid = tile.photoid();
    const int index = tile.tag();
    const ServiceReply viewed = ServiceCall("URL_VIEWPHOTO").field("photoid", photoid).startSynchronous();
    // Only a not-found reply raises an alert. Any other failure is ignored, and the detail page
    // opens anyway.
    if (viewed.isNotFound()) showFailureAlert(*this, viewed, true);

    AttentionPhotoDetailRoute route;
    route.photoid = photoid;
    route.userid = friendUserid_;
    route.pageIndex = photogrid::pageOfIndex(index);
    // The photos go with the route only when the tapped tile's page is the page held in
    // `arrPhotos_`.
    if (route.pageIndex == pageoffset_) route.listData = arrPhotos_;
    // The total is parsed back from the header's photo-count text, not taken from `total_`.
    route.total = static_cast<int>(JsonValue::string(header_->photoCount().text()).intValue());
    route.interfaceFlg = PhotoListKind::OtherUser;
    pushScreen(*this, route);
}

void FriendInfoController::refreshViewDidCallBack() {
    // The whole reload runs synchronously between starting and stopping the refresh animation.
    refreshView_->startLoading();
    loadPage();
    refreshView_->stopLoading();
}

void FriendInfoController::moreViewDidCallBack() {
    // The request is ignored when the control is hidden or no further page exists. For example,
    // with a total of 40, 20 a page and page 2 shown, 40 ≤ 40 returns.
    if (moreView_->isHidden() || total_ <= static_cast<long long>(photogrid::pageSize) * pageoffset_) return;
    showBusy();
    getPhotoList(pageoffset_ + 1);
}

void FriendInfoController::scrollViewDidScroll(ScrollView& scrollView) {
    refreshView_->scrollViewDidScroll(scrollView);
    moreView_->scrollViewDidScroll(scrollView);
    // Tile residency follows every scroll step.
    TileResidency::update(scrollView);
}

void FriendInfoController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    refreshView_->scrollViewWillBeginDragging(scrollView);
    moreView_->scrollViewWillBeginDragging(scrollView);
}

void FriendInfoController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    refreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
    moreView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void FriendInfoController::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    // Deceleration events go only to the load-more control; the refresh control gets the drag
    // events.
    moreView_->scrollViewWillBeginDecelerating(scrollView);
}

void FriendInfoController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewDidEndDecelerating(scrollView);
}

} // namespace tendril
