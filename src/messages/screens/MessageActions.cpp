// What the message centre's rows do: the read marks, replying, deleting, following back,
// opening a photo or a person, and the empty lists' guide to the photo picker.
#include "messages/TDActivityIndicator.h"
#include "messages/screens/MessageViewController.h"
#include "model/Database.h"
#include "net/BlessNewCount.h"
#include "net/LoginState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/OpenScreen.h"
#include "shared/RootTabs.h"
#include "shared/routes/DetailRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "shared/routes/UploadRoutes.h"
#include "upload/PhotoIntake.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;

namespace {

// Every synchronous call below sits between showBusy and hideBusy, and hideBusy runs before the
// reply is looked at, so a failure alert never appears under the indicator.
void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

// With no app delegate there is no store, and callers then change only the lists in memory.
std::optional<Database> database() {
    if (auto* delegate = AppDelegate::shared()) return Database(delegate->storeStack());
    return std::nullopt;
}

// Does nothing when there is no app delegate.
void showTabbar(bool shown) {
    if (auto* delegate = AppDelegate::shared()) delegate->showTabbar(shown);
}

// True when at least one record has a non-zero isNew. An empty vector answers false, so an empty
// list alone never causes a read-mark call.
template <class Record> bool anyNew(const std::vector<Record>& records) {
    return std::any_of(records.begin(), records.end(),
                       [](const Record& record) { return record.isNew != 0; });
}

} // namespace

// Runs before every touch on a blessing row. It marks all blessings read on the service, then in
// memory, in the store and on the tab's badge. It returns early when nothing shown is new and no
// badge shows, so a second touch after a successful one makes no call. A failed call changes
// nothing locally.
void MessageViewController::clearBlessNewTag() {
    auto* tabs = RootTabs::of(*this);
    // Nothing shown is new and no badge says otherwise: there is nothing to mark.
    if (!anyNew(blessListData_) && !(tabs && tabs->isBadgeShown())) return;
    showBusy();
    // The call is synchronous; the screen waits here until it answers.
    const ServiceReply reply = BlessNewCount::updateBlessNewFlag();
    hideBusy();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    for (auto& bless : blessListData_) bless.isNew = 0;
    if (auto db = database()) {
        // The store holds what the list shows; written again so the offline list agrees.
        db->clearAllMessages("MessageInfo");
        // The MessageInfo table ends up holding exactly the rows now in memory; rows of pages not
        // yet loaded are absent until they are fetched.
        for (const auto& bless : blessListData_) db->updateMessageInfo(bless);
    }
    // tabs is null when the screen is not inside the root tabs; then only the list and the store
    // change.
    if (tabs) tabs->blessingsMarkedRead();
    lists_[blessList].table->reloadData();
}

// Unlike the blessings, no badge is consulted: only the in-memory flags decide whether the service
// is asked.
void MessageViewController::clearNoticeNewTag() {
    if (!anyNew(noticeListData_)) return;
    showBusy();
    const ServiceReply reply = ServiceCall("URL_UPDATENOTICENEWFLAG").startSynchronous();
    hideBusy();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    auto db = database();
    for (auto& notice : noticeListData_) {
        notice.isNew = 0;
        // Each notice is rewritten in place rather than the table being cleared and refilled.
        if (db) db->updateNoticeInfo(notice);
    }
    lists_[noticeList].table->reloadData();
}

// An out-of-range row is ignored. Any cover already open is removed first, so at most one exists.
// The cover keeps the row index, which blessSendedButtonClick reads back.
void MessageViewController::replyClick(int row) {
    if (row < 0 || row >= static_cast<int>(blessListData_.size())) return;
    hideReply();
    replyCover_ = std::make_shared<ReplyCover>(view()->bounds(), row);
    replyCover_->onOutside = [this] { hideReply(); };
    replyCover_->onSend = [this] { blessSendedButtonClick(); };
    view()->addSubview(replyCover_);
    // The keyboard comes up at once for the cover's text view.
    replyCover_->textView().becomeFirstResponder();
}

// Does nothing when no cover is shown, so showList and viewWillDisappear call it freely. Resigning
// before removal lets the keyboard go down with the cover.
void MessageViewController::hideReply() {
    if (!replyCover_) return;
    replyCover_->textView().resignFirstResponder();
    replyCover_->removeFromSuperview();
    replyCover_.reset();
}

void MessageViewController::blessSendedButtonClick() {
    if (!replyCover_) return;
    // The row is checked again because the list may have been refreshed or shortened since the
    // cover opened; an index past the end makes the send do nothing.
    const int row = replyCover_->row();
    if (row < 0 || row >= static_cast<int>(blessListData_.size())) return;
    const BlessInfo& bless = blessListData_[static_cast<std::size_t>(row)];
    showBusy();
    // The reply names the photo, the blessing answered and that blessing's author, with the typed
    // text.
    const ServiceReply reply = ServiceCall("URL_REVERTBLESS")
                                   .field("photoid", bless.photo_id)
                                   .field("blessid", bless.blessid)
                                   .field("replyuid", bless.userid)
                                   .field("replyblessdesc", replyCover_->textView().text())
                                   .startSynchronous();
    hideBusy();
    // A failure keeps the bar and the text typed, so it can be sent again.
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply, true);
        return;
    }
    // Only a confirmed send removes the cover and its keyboard.
    hideReply();
}

// Answers false for an out-of-range row or a refused deletion. It answers true once the service
// agrees, even if the row has since left memory.
bool MessageViewController::deleteRow(int list, int row) {
    if (row < 0 || row >= rowCount(list)) return false;
    const auto index = static_cast<std::size_t>(row);
    // Blessings and notices spell their message id fields differently; both lists are keyed by it.
    const MaybeText id =
        list == blessList ? blessListData_[index].messageid : noticeListData_[index].messageId;
    showBusy();
    const ServiceReply reply = list == blessList
                                   ? ServiceCall("URL_DELETEBLESSMSG").field("blessid", id).startSynchronous()
                                   : ServiceCall("URL_DELETENOTICEMSG").field("id", id).startSynchronous();
    hideBusy();
    // Only a deletion the service confirmed takes the row away, from the list and the store.
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return false;
    }
    auto db = database();
    if (db) {
        if (list == blessList)
            db->deleteMessageInfoByMessageid(id);
        else
            db->deleteNoticeInfo(id);
    }
    // A page may have arrived while the call ran: the row is looked up again by its id.
    int found = -1;
    if (list == blessList) {
        const auto at = std::find_if(blessListData_.begin(), blessListData_.end(),
                                     [&](const BlessInfo& bless) { return bless.messageid == id; });
        if (at != blessListData_.end()) {
            found = static_cast<int>(at - blessListData_.begin());
            blessListData_.erase(at);
        }
    } else {
        const auto at = std::find_if(noticeListData_.begin(), noticeListData_.end(),
                                     [&](const NoticeInfo& notice) { return notice.messageId == id; });
        if (at != noticeListData_.end()) {
            found = static_cast<int>(at - noticeListData_.begin());
            noticeListData_.erase(at);
        }
    }
    auto& parts = lists_[list];
    // The total drops by one but never below zero, so hasMorePages sees one row fewer.
    parts.total = std::max(0LL, parts.total - 1);
    // When the id is no longer listed, the whole table reloads instead of animating a row that is
    // not there.
    if (found < 0) {
        parts.table->reloadData();
        updateGuides();
        return true;
    }
    // Only section 0 is used by either table.
    parts.table->deleteRows({IndexPath{0, found}}, TableViewRowAnimation::Fade);
    // Once the row has faded, the new first or last row takes its own height.
    std::weak_ptr<ViewController> weak = weak_from_this();
    RunLoop::main().performAfterDelay(TableView::deleteDuration, [weak, list] {
        if (auto self = weak.lock()) static_cast<MessageViewController&>(*self).table(list).reloadData();
    });
    updateGuides();
    return true;
}

// An empty id does nothing. Touches on the whole view are off for the call and back on before the
// reply is read, so a failure leaves the screen usable.
void MessageViewController::addFollow(Button& button, const std::string& userid) {
    if (userid.empty()) return;
    showBusy();
    view()->setUserInteractionEnabled(false);
    const ServiceReply reply =
        ServiceCall("URL_ATTENTIONUSER").field("attentUid", userid).field("operate", 1).startSynchronous();
    hideBusy();
    view()->setUserInteractionEnabled(true);
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The touched button changes at once; the reload below redraws every notice of that person
    // from isFollowed.
    NoticeMessageCell::showFollowed(button);
    // Every notice of that person now says so, in the list and in the store.
    auto db = database();
    for (auto& notice : noticeListData_) {
        if (notice.userId != userid) continue;
        notice.isFollowed = 1;
        if (db) db->updateNoticeInfo(notice);
    }
    lists_[noticeList].table->reloadData();
    showMessageAlert("关注成功");
}

// Shows the busy indicator and blocks touches, then runs open after openDelay on the main run
// loop. The indicator is hidden even if the screen has gone, but touches come back and open runs
// only while the screen still exists.
void MessageViewController::openAfterPause(std::function<void(MessageViewController&)> open) {
    showBusy();
    view()->setUserInteractionEnabled(false);
    std::weak_ptr<ViewController> weak = weak_from_this();
    RunLoop::main().performAfterDelay(openDelay, [weak, open = std::move(open)] {
        auto self = weak.lock();
        hideBusy();
        if (!self) return;
        auto& screen = static_cast<MessageViewController&>(*self);
        screen.view()->setUserInteractionEnabled(true);
        open(screen);
    });
}

// An empty photo id is ignored. The ids are copied into the lambda, so they outlive the caller's
// references across the delay.
void MessageViewController::photoClick(const std::string& photouserid, const std::string& photoid) {
    if (photoid.empty()) return;
    openAfterPause(
        [photouserid, photoid](MessageViewController& screen) { screen.openPhoto(photouserid, photoid); });
}

// The signed-in user's own photo opens MyPhotoDetailRoute and anyone else's
// AttentionPhotoDetailRoute. Both routes are marked as coming from the message list.
void MessageViewController::openPhoto(const std::string& photouserid, const std::string& photoid) {
    if (LoginState().userid().value_or("") == photouserid) {
        MyPhotoDetailRoute route;
        route.photoid = photoid;
        route.userid = photouserid;
        route.interfaceFlg = PhotoListKind::Message;
        pushScreen(*this, route);
        return;
    }
    AttentionPhotoDetailRoute route;
    route.photoid = photoid;
    route.userid = photouserid;
    route.interfaceFlg = PhotoListKind::Message;
    pushScreen(*this, route);
}

void MessageViewController::userClick(const std::string& userid, const std::string& username) {
    if (userid.empty()) return;
    openAfterPause([userid, username](MessageViewController& screen) { screen.openUser(userid, username); });
}

// Another person opens their friend page. The signed-in user instead selects tab 1, pops this
// stack to its root without animation and shows the tab bar again.
void MessageViewController::openUser(const std::string& userid, const std::string& username) {
    if (LoginState().userid().value_or("") != userid) {
        pushScreen(*this, FriendInfoRoute{userid, username});
        return;
    }
    // The parent's own page is the home tab.
    if (auto* tabs = RootTabs::of(*this)) tabs->selectTab(1);
    if (auto* navigation = navigationController()) navigation->popToRootViewController(false);
    showTabbar(true);
}

// Opens the picker from a guide, using the camera when available and the photo library otherwise.
// library_ is kept for takeInPicture once a picture comes back. The tab bar stays hidden while the
// picker is up; cancelling or finishing shows it again.
void MessageViewController::closeGuideView() {
    library_ = PhotoLibrary::open();
    auto picker = std::make_shared<ImagePickerController>(library_);
    picker->setDelegate(this);
    picker->setSourceType(isSourceTypeAvailable(ImagePickerSource::Camera) ? ImagePickerSource::Camera
                                                                           : ImagePickerSource::PhotoLibrary);
    picker->view()->setTag(pickerViewTag);
    showTabbar(false);
    presentModalViewController(picker, true);
}

// The delegate is cleared before dismissal, so no further picker callback reaches this screen.
void MessageViewController::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.setDelegate(nullptr);
    dismissModalViewController(true);
    showTabbar(true);
}

// The picker stays up; the message is chosen by comparing the error text with
// pictureTooLargeMessage.
void MessageViewController::imagePickerControllerDidFailToOpen(ImagePickerController&, const Error& error) {
    showMessageAlert(error.message == pictureTooLargeMessage
                         ? "这张照片太大了，无法打开\n请换一张照片"
                         : "无法打开这张照片\n它可能已损坏，或者不是图片");
}

void MessageViewController::imagePickerControllerDidFinishPicking(ImagePickerController& picker,
                                                                  const PickedPicture& info) {
    // keep holds the screen until this method returns, across the dismissal and the push.
    auto keep = shared_from_this();
    picker.setDelegate(nullptr);
    dismissModalViewController(true);
    // takeInPicture reads the library opened with the picker. With no picture, the tab bar comes
    // back and nothing opens.
    TakenPhoto taken = takeInPicture(info, library_);
    if (!taken.picture) {
        showTabbar(true);
        return;
    }
    // The render screen gets the picture and its shooting time. A refused push brings the tab bar
    // back; a successful one leaves it hidden.
    if (!pushScreen(*this, RenderRoute{taken.picture, taken.shoottime})) showTabbar(true);
}

} // namespace tendril
