#include "social/screens/FriendInfoController.h"

#include "browse/PhotoGridLayout.h"
#include "browse/TileResidency.h"
#include "messages/TDActivityIndicator.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"
#include "shared/FailureAlert.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/DetailRoutes.h"

namespace tendril {

using namespace platform;

namespace {

// The source flag of photos listed for one other user.
constexpr const char* otherUserFlag = "3";
constexpr double pageHeight = 416;

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

} // namespace

FriendInfoController::FriendInfoController(std::string friendUserid, std::string username)
    : friendUserid_(std::move(friendUserid)), username_(std::move(username)) {
    setTitle(username_);
}

FriendInfoController::~FriendInfoController() {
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
    privateLabel_ = std::make_shared<Label>(Rect{0, 180, 320, 22});
    privateLabel_->setText(privateAlbumText);
    privateLabel_->setFont(Font::systemFont(14));
    privateLabel_->setTextAlignment(TextAlignment::Center);
    privateLabel_->setTextColor(Color::white(0.4));
    privateLabel_->setBackgroundColor(Color::clear());
    privateLabel_->setHidden(true);
    scrollView_->addSubview(privateLabel_);
    setView(root);
}

void FriendInfoController::viewDidLoad() {
    setNaviTitle(*this, username_);
    btnAttention_ = std::make_shared<Button>(Rect{0, 0, 50, 31});
    btnAttention_->setTitleColor(Color::white());
    btnAttention_->titleLabel().setFont(Font::systemFont(12));
    btnAttention_->setBackgroundImageNamed("btn02.png");
    btnAttention_->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    btnAttention_->onTap = [this] { attentionClick(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(btnAttention_));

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

    askFollowState();
    loadPage();
}

ServiceCall FriendInfoController::callForFriend(const std::string& urlKey) const {
    ServiceCall call(urlKey, CommonFields::AppOnly);
    call.field("sid", LoginState().sid()).field("userid", friendUserid_);
    return call;
}

void FriendInfoController::askFollowState() {
    showBusy();
    const ServiceReply reply = ServiceCall("URL_ISATTENTIONUSER").field("attentUids", friendUserid_).startSynchronous();
    hideBusy();
    if (!reply.succeeded()) showFailureAlert(*this, reply);
    showFollowState(reply.reply["attentUids"].textView() == friendUserid_);
}

void FriendInfoController::showFollowState(bool followed) {
    followed_ = followed;
    btnAttention_->setTitle(followed ? "已关注" : "关注");
}

void FriendInfoController::attentionClick() {
    // Unfollowing happens in the follow list.
    if (followed_) return;
    showBusy();
    view()->setUserInteractionEnabled(false);
    const ServiceReply reply =
        ServiceCall("URL_ATTENTIONUSER").field("attentUid", friendUserid_).field("operate", 1).startSynchronous();
    hideBusy();
    view()->setUserInteractionEnabled(true);
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    showMessageAlert("提交成功");
    showFollowState(true);
}

void FriendInfoController::clearPage() {
    header_->clear();
    for (auto& tile : tiles_) tile->removeFromSuperview();
    tiles_.clear();
    arrPhotos_.clear();
    privateLabel_->setHidden(true);
    moreView_->setHidden(true);
    birthday_.clear();
    pUrl_.clear();
}

void FriendInfoController::loadPage() {
    showBusy();
    const ServiceReply reply = callForFriend("URL_GETBABYINFO").startSynchronous();
    if (!reply.succeeded()) {
        // The page keeps what it showed.
        hideBusy();
        showFailureAlert(*this, reply);
        return;
    }
    pageoffset_ = 1;
    clearPage();
    const BabyEntity baby = records::babyEntityFromReply(reply.reply["babyinfo"]);
    birthday_ = baby.birthday.value_or("");
    pUrl_ = baby.photourl.value_or("");
    header_->showBaby(baby.nickname.value_or(""), baby.gender.value_or(""), baby.datediff.value_or(""), pUrl_);
    // Without a picture of the baby the header keeps the large placeholder.
    if (pUrl_.empty()) header_->headImage().setDefaultImage("head_l.png");
    getPhotoList(pageoffset_);
}

void FriendInfoController::getPhotoList(int page) {
    showBusy();
    const ServiceReply reply = callForFriend("URL_GETPHOTOLIST")
                                   .field("phototype", 1)
                                   .field("pageoffset", page)
                                   .field("hitperpage", photogrid::pageSize)
                                   .startSynchronous();
    hideBusy();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    const JsonValue& answer = reply.reply;
    if (answer["album_encrypt"].textView() == "true") {
        privateLabel_->setHidden(false);
        return;
    }
    const MaybeText viewer = LoginState().userid();
    const auto items = answer["searchresult"].items();
    const int replied = static_cast<int>(answer["pageoffset"].intValue());
    const int shownPage = replied > 0 ? replied : page;
    arrPhotos_.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].isObject())
            arrPhotos_.push_back(records::attenPhotoInfoFromFeedItem(items[i], viewer, otherUserFlag, shownPage,
                                                                     arrPhotos_.size(), answer["total"]));
    pageoffset_ = shownPage;
    total_ = answer["total"].intValue();
    header_->setCounts(total_, answer["blessnum"].intValue());
    showPhotos(shownPage);
}

void FriendInfoController::showPhotos(int page) {
    if (page == 1) {
        for (auto& tile : tiles_) tile->removeFromSuperview();
        tiles_.clear();
        scrollView_->setContentOffset({0, 0});
    }
    for (std::size_t i = 0; i < arrPhotos_.size(); ++i) {
        const AttenPhotoInfo& photo = arrPhotos_[i];
        const int index = static_cast<int>(i);
        auto tile = std::make_shared<PhotoView>(photogrid::tileFrame(page, index));
        tile->setUserid(friendUserid_);
        tile->setPhotoid(photo.photo_id.value_or(""));
        tile->setPhotoUrl(photo.small_photo_name.value_or(""));
        tile->setDifftime(photo.diffdate.value_or(""));
        tile->setShoottime(photo.shoottime.value_or(""));
        tile->setBirthday(birthday_);
        tile->setUploadflg("1");
        tile->setPhotoindex(photogrid::photoIndex(page, index));
        tile->onPhotoClick = [this](MyUIButton& button) { photoClick(button); };
        scrollView_->addSubview(tile);
        tiles_.push_back(std::move(tile));
    }
    scrollView_->setContentSize({320, photogrid::contentHeight(page, static_cast<int>(arrPhotos_.size()))});
    const bool more = total_ > static_cast<long long>(photogrid::pageSize) * page;
    moreView_->setHidden(!more);
    if (more) moreView_->setupWithOwner();
}

std::vector<PhotoView*> FriendInfoController::tiles() const {
    std::vector<PhotoView*> shown;
    for (const auto& tile : tiles_) shown.push_back(tile.get());
    return shown;
}

void FriendInfoController::photoClick(MyUIButton& tile) {
    const int index = tile.tag();
    AttentionPhotoDetailRoute route;
    route.photoid = tile.photoid();
    route.userid = friendUserid_;
    route.pageIndex = photogrid::pageOfIndex(index);
    if (route.pageIndex == pageoffset_) route.listData = arrPhotos_;
    route.total = static_cast<int>(JsonValue::string(header_->photoCount().text()).intValue());
    route.interfaceFlg = PhotoListKind::OtherUser;
    addViewnum(route.photoid);
    pushScreen(*this, route);
}

void FriendInfoController::addViewnum(const std::string& photoid) {
    const ServiceReply reply = ServiceCall("URL_VIEWPHOTO").field("photoid", photoid).startSynchronous();
    if (reply.isNotFound()) showFailureAlert(*this, reply, true);
}

void FriendInfoController::refreshViewDidCallBack() {
    refreshView_->startLoading();
    loadPage();
    refreshView_->stopLoading();
}

void FriendInfoController::moreViewDidCallBack() {
    if (moreView_->isHidden() || total_ <= static_cast<long long>(photogrid::pageSize) * pageoffset_) return;
    getPhotoList(pageoffset_ + 1);
}

void FriendInfoController::scrollViewDidScroll(ScrollView& scrollView) {
    refreshView_->scrollViewDidScroll(scrollView);
    moreView_->scrollViewDidScroll(scrollView);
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
    moreView_->scrollViewWillBeginDecelerating(scrollView);
}

void FriendInfoController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewDidEndDecelerating(scrollView);
}

} // namespace tendril
