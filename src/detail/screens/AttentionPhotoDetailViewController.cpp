/*
 * Fits the shared photo detail page to other families' photos, held as AttenPhotoInfo records in
 * listData_ and on each page button. interfaceFlg_ decides the list: the feeds are fetched, stored
 * in the database under dataFlg() and read back a page at a time, while another user's photos are
 * kept straight from the reply. A count changed on a page is written to its record and, except for
 * another user's list, to the database. The right bar button follows the owner of the photo in
 * view, after a synchronous call asks whether that owner is already followed.
 */
#include "detail/screens/AttentionPhotoDetailViewController.h"

#include "detail/DetailPaging.h"
#include "messages/TDActivityIndicator.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"
#include "platform/ui/NavigationItem.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"

namespace tendril {

using namespace tendril::platform;

namespace {

DetailOpening openingOf(const AttentionPhotoDetailRoute& route) {
    return {route.photoid, route.userid, route.pageIndex, route.total, route.interfaceFlg};
}

} // namespace

// Starts with whatever list the opener handed over, which may be absent.
AttentionPhotoDetailViewController::AttentionPhotoDetailViewController(const AttentionPhotoDetailRoute& route)
    : PhotoDetailViewController(openingOf(route)), listData_(route.listData) {}

// The numeric value of interfaceFlg_ as text, so the records of each list kind are stored and read
// under their own flag.
std::string AttentionPhotoDetailViewController::dataFlg() const {
    return std::to_string(static_cast<int>(interfaceFlg_));
}

DetailPhoto AttentionPhotoDetailViewController::photoOf(const MyUIButton& page) const {
    return page.attenPhotInfo() ? detailPhotoOf(*page.attenPhotInfo()) : DetailPhoto{};
}

ServiceCall AttentionPhotoDetailViewController::listCall() const {
    if (interfaceFlg_ == PhotoListKind::OtherUser) {
        // Another user's photos: that user stands where the common fields put ours.
        ServiceCall call("URL_GETPHOTOLIST", CommonFields::AppOnly);
        // The session id goes in as a field here, and userid_ is the user whose photos are listed,
        // not the viewer.
        call.field("sid", LoginState().sid())
            .field("userid", userid_)
            .field("phototype", 1)
            .field("pageoffset", pageIndex())
            .field("hitperpage", detailpaging::listPageSize);
        return call;
    }
    // Any kind other than ShowFeed that reaches this line uses the followed feed's call, with only
    // the page position and size.
    ServiceCall call(interfaceFlg_ == PhotoListKind::ShowFeed ? "URL_GETSHOWPHOTOS" : "URL_GETATTENPHOTOS");
    call.field("pageoffset", pageIndex()).field("hitperpage", detailpaging::listPageSize);
    return call;
}

void AttentionPhotoDetailViewController::storeListReply(const JsonValue& reply) {
    const MaybeText viewer = LoginState().userid();
    const std::string flag = dataFlg();
    std::vector<AttenPhotoInfo> page;
    const auto items = reply["searchresult"].items();
    // Each record gets the viewer, the flag, the page index, its position on the page and the
    // reply's total.
    for (std::size_t position = 0; position < items.size(); ++position)
        page.push_back(records::attenPhotoInfoFromFeedItem(items[position], viewer, flag, pageIndex(),
                                                           position, reply["total"]));
    // Another user's list is the reply itself: it replaces listData_ and nothing is stored, which
    // is why readListPage leaves it alone.
    if (interfaceFlg_ == PhotoListKind::OtherUser) {
        listData_ = std::move(page);
        return;
    }
    Database store = database();
    // Feed records are only stored here; listData_ changes when readListPage reads the page back
    // under the same flag.
    for (const AttenPhotoInfo& record : page) store.updateAttenPhotoInfo(record);
}

void AttentionPhotoDetailViewController::readListPage() {
    if (interfaceFlg_ == PhotoListKind::OtherUser) return;
    listData_ = database().selectAttenPhotoInfoList(pageIndex(), dataFlg());
}

void AttentionPhotoDetailViewController::buildPages() {
    // An absent list builds no pages; each record's position becomes its page index, and the
    // record rides on the button for photoOf and saveCount.
    if (!listData_) return;
    for (std::size_t position = 0; position < listData_->size(); ++position) {
        const AttenPhotoInfo& record = (*listData_)[position];
        MyUIButton& page = addPhotoPage(static_cast<int>(position), detailPhotoOf(record));
        page.setAttenPhotInfo(record);
    }
}

void AttentionPhotoDetailViewController::storeDetailReply(const JsonValue& photodetail) {
    database().updateAttenPhotoInfo(
        records::attenPhotoInfoFromDetail(photodetail, LoginState().userid(), dataFlg()));
}

void AttentionPhotoDetailViewController::readMessagePhoto() {
    // Always leaves a list, empty when the photo is not in the database, so hasListData holds
    // while the count is 0.
    listData_.emplace();
    if (auto record = database().selectAttenPhotoInfo(photoid_)) listData_->push_back(std::move(*record));
}

void AttentionPhotoDetailViewController::saveCount(MyUIButton& page, Count count, const std::string& value) {
    if (!page.attenPhotInfo()) return;
    // Works on a copy and puts it back on the button, so the page and the stored record end up
    // with the same counts.
    AttenPhotoInfo record = *page.attenPhotInfo();
    switch (count) {
    case Count::Likes: record.likenum = value; break;
    case Count::Views: record.viewnum = value; break;
    case Count::Blessings: record.blessnum = value; break;
    }
    // Another user's list is never stored; the feeds and messages are.
    if (interfaceFlg_ != PhotoListKind::OtherUser) database().updateAttenPhotoInfo(record);
    page.setAttenPhotInfo(record);
    // Only a view count on the page in view reaches the facts shown under the photo.
    if (count == Count::Views && &page == pageInView()) facts().setViewCount(value);
}

bool AttentionPhotoDetailViewController::offersDelete() const {
    auto photo = photoShown();
    const auto signedIn = LoginState().userid();
    // A missing or empty signed-in id never matches, so a photo with an empty owner id offers no
    // delete.
    return photo && signedIn && !signedIn->empty() && photo->ownerUserid == *signedIn;
}

void AttentionPhotoDetailViewController::setUpRightButton() {
    auto photo = photoShown();
    // Signed out counts as "", so a signed-out viewer still gets the follow button for any named
    // owner.
    const auto signedIn = LoginState().userid().value_or("");
    // Nobody follows themselves.
    if (!photo || photo->ownerUserid.empty() || photo->ownerUserid == signedIn) {
        followOwner_.clear();
        navigationItem().setRightBarButtonItem(nullptr);
        return;
    }
    // The button is made once; each call wraps it in a new bar item.
    if (!followButton_) {
        followButton_ = form::makeBarButton("关注");
        followButton_->setFrame({0, 0, 56, 31});
        followButton_->setTitleColor(Color::white(1, 0.6), ControlState::Disabled);
        followButton_->onTap = [this] { goHome(); };
    }
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(followButton_));
    followOwner_ = photo->ownerUserid;
    setFollowed(isAttentionUser(followOwner_));
}

void AttentionPhotoDetailViewController::setFollowed(bool followed) {
    if (!followButton_) return;
    followButton_->setTitle(followed ? "已关注" : "关注");
    followButton_->setEnabled(!followed);
}

bool AttentionPhotoDetailViewController::isAttentionUser(const std::string& ownerUserid) {
    if (!online()) return false;
    const ServiceReply reply =
        ServiceCall("URL_ISATTENTIONUSER").field("attentUids", ownerUserid).startSynchronous();
    // A failed call shows its alert and still falls through: the owner counts as followed only
    // when the reply's attentUids echoes the same id.
    if (!reply.succeeded()) showFailureAlert(*this, reply);
    return reply.reply["attentUids"].textOr("") == ownerUserid;
}

void AttentionPhotoDetailViewController::goHome() {
    // Nothing to follow when setUpRightButton found no other owner; offline, isAttentionUser also
    // answered false without a request.
    if (followOwner_.empty()) return;
    TDActivityIndicator::currentIndicator()->displayActivity();
    const ServiceReply reply = ServiceCall("URL_ATTENTIONUSER")
                                   .field("attentUid", followOwner_)
                                   .field("operate", 1)
                                   .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    showMessageAlert("关注成功");
    setFollowed(true);
}

void AttentionPhotoDetailViewController::deleteConfirmed() {
    TDActivityIndicator::currentIndicator()->displayActivity();
    const ServiceReply reply = ServiceCall("URL_DELETEPHOTO", CommonFields::AppOnly)
                                   .field("sid", LoginState().sid())
                                   .field("userid", userid_)
                                   .field("photoid", photoid_)
                                   .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailure(reply);
        return;
    }
    // On success the alert carries the service's message, or an empty text when there is none.
    showClosingAlert(reply.reply["message"].textOr(""));
}

} // namespace tendril
