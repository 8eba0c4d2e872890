// The blessing half of the detail page: the list under the photo, the input bar, likes
// and the deletion of blessings and replies.
#include "detail/DetailTexts.h"
#include "detail/screens/BlessRowCell.h"
#include "detail/screens/PhotoDetailViewController.h"
#include "messages/TDActivityIndicator.h"
#include "net/LoginState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/OpenScreen.h"
#include "shared/RootTabs.h"
#include "shared/routes/SocialRoutes.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;

namespace {

// How long the input bar takes to fade out after a blessing or reply is sent.
constexpr double barCloseSeconds = 0.3;

// The busy indicator around a call the user waits for.
ServiceReply withBusyIndicator(const std::function<ServiceReply()>& call) {
    // The call runs synchronously between show and hide, so the indicator stays up for exactly the
    // length of the call.
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = call();
    TDActivityIndicator::currentIndicator()->hide();
    return reply;
}

} // namespace

// Drops everything loaded and fetches the first page again. The third argument is false while
// offline or when the photo accepts no blessings.
void PhotoDetailViewController::refreshBlessList() {
    blessings_.restart();
    blessings_.getBlessListArrayPhotoID(photoid_, userid_, online() && acceptsBlessings());
    reloadBlessTable();
}

// The table does not scroll, so its height is set to the list's full tableHeight before reloading;
// callers then lay out the page around it.
void PhotoDetailViewController::reloadBlessTable() {
    blessTableView_->setFrame({blessTableView_->frame().x(), blessTableView_->frame().y(),
                               blessTableView_->frame().width(), blessings_.tableHeight()});
    blessTableView_->reloadData();
}

// When loadNextPage gives nothing more, the more control is hidden and the table is left as it is.
void PhotoDetailViewController::moreViewDidCallBack() {
    if (!blessings_.loadNextPage(photoid_, userid_, online() && acceptsBlessings())) {
        moreView_->setHidden(true);
        return;
    }
    reloadBlessTable();
    relayout();
}

void PhotoDetailViewController::displayReply(int section) {
    // The row counts before and after the toggle give the range to change. Opening 3 replies on a
    // section with 1 row inserts rows 1 to 3; closing them deletes the same rows.
    const int before = blessings_.numberOfRows(section);
    const auto failed = blessings_.displayReply(section, photoid_, online());
    const int after = blessings_.numberOfRows(section);
    // Only this section's rows change: the table takes its new size first, then the
    // replies come or go while the other rows keep their cells.
    relayout();
    TableView& table = *blessTableView_;
    // The visible blessing cell is redrawn in place from the updated blessing. A cell not on
    // screen comes back null and is skipped.
    if (auto* blessing = dynamic_cast<BlessRowCell*>(table.cellForRow({section, 0})))
        blessing->showBlessing(blessings_.blessing(section));
    std::vector<IndexPath> rows;
    for (int row = std::min(before, after); row < std::max(before, after); ++row)
        rows.push_back({section, row});
    if (after < before)
        table.deleteRows(rows, TableViewRowAnimation::None);
    else
        table.insertRows(rows, TableViewRowAnimation::None);
    // Any failure is shown only after the table change, so the rows already match what the list
    // holds.
    if (failed) showFailure(*failed);
}

void PhotoDetailViewController::avatarAndUserNameButtonClick(const std::string& userid,
                                                             const std::string& username) {
    // A blank userid opens nothing. The user's own id goes back to the root tab instead of opening
    // a friend page.
    if (userid.empty()) return;
    if (userid == LoginState().userid().value_or("")) {
        // Holds the page alive while it is popped off the navigation stack. The navigation
        // controller is looked up before the tab switch.
        auto keep = shared_from_this();
        auto* navigation = navigationController();
        if (auto* tabs = RootTabs::of(*this)) tabs->selectTab(1);
        if (navigation) navigation->popToRootViewController(false);
        if (auto* delegate = AppDelegate::shared()) delegate->showTabbar(true);
        return;
    }
    pushScreen(*this, FriendInfoRoute{userid, username});
}

// The input bar.

void PhotoDetailViewController::photoBlessClick() {
    if (!acceptsBlessings() || !online()) return;
    // sendedButtonFlg_ 1 marks a new blessing and 0 a reply; blessSendedButtonClick reads it when
    // the user sends.
    sendedButtonFlg_ = 1;
    setBlessSendedView();
}

void PhotoDetailViewController::replyButtonClick(AvatarButton& button) {
    // The reply target is stored even while offline, but the bar opens only online.
    blessID_ = button.blessid();
    replyUid_ = button.replyuid();
    if (!online()) return;
    sendedButtonFlg_ = 0;
    setBlessSendedView();
}

void PhotoDetailViewController::setBlessSendedView() {
    // A second tap while the bar is open closes it instead of opening another.
    if (blessSendedView_) {
        blessSendedView_->blessTextField().resignFirstResponder();
        removeInputBar(false);
        return;
    }
    View& root = *view();
    // A clear cover over the whole view closes the bar on any tap outside it. It is added before
    // the bar, so the bar stays above it.
    cover_ = std::make_shared<Button>(root.bounds());
    cover_->setTag(coverTag);
    cover_->setBackgroundColor(Color::clear());
    cover_->onTap = [this] { hideReply(); };
    root.addSubview(cover_);

    // The bar rests just above the tool bar.
    const double restY = toolBar_->frame().y() - BlessInputBar::height;
    blessSendedView_ = std::make_shared<BlessInputBar>(restY);
    blessSendedView_->onSend = [this] { blessSendedButtonClick(); };
    root.addSubview(blessSendedView_);
    blessSendedView_->blessTextField().becomeFirstResponder();
}

void PhotoDetailViewController::hideReply() {
    if (blessSendedView_) blessSendedView_->blessTextField().resignFirstResponder();
    removeInputBar(false);
}

void PhotoDetailViewController::removeInputBar(bool animated) {
    // The members are cleared first, so a new bar can open while this one fades; the animation
    // keeps its own handles.
    auto bar = std::move(blessSendedView_);
    auto cover = std::move(cover_);
    blessSendedView_.reset();
    cover_.reset();
    if (!animated) {
        if (bar) bar->removeFromSuperview();
        if (cover) cover->removeFromSuperview();
        return;
    }
    // The cover goes at once, so the page takes touches again straight away. The bar fades over
    // barCloseSeconds and is removed when the fade completes.
    Animation::animate(
        barCloseSeconds,
        [&] {
            if (bar) bar->setAlpha(0);
        },
        [bar, cover](bool) {
            if (bar) bar->removeFromSuperview();
            if (cover) cover->removeFromSuperview();
        });
    // The closing bar no longer takes touches.
    if (bar) bar->setUserInteractionEnabled(false);
    if (cover) cover->removeFromSuperview();
}

void PhotoDetailViewController::blessSendedButtonClick() {
    // Text that blessTextProblem rejects is reported, and the bar stays open.
    if (!blessSendedView_) return;
    const std::string text = blessSendedView_->blessTextField().text();
    if (auto problem = detailtexts::blessTextProblem(text)) {
        showMessageAlert(*problem);
        return;
    }
    if (sendedButtonFlg_ == 1)
        sendedBlessResponse(text);
    else
        revertBlessResponse(text);
}

void PhotoDetailViewController::sendedBlessResponse(const std::string& text) {
    // The call captures copies of the ids as they are at this moment.
    const std::string photoid = photoid_;
    const ServiceReply reply = withBusyIndicator([&] { return BlessingList::bless(photoid, text); });
    if (!reply.succeeded()) {
        showFailure(reply, true);
        return;
    }
    // After a blessing the whole list is fetched again so the new blessing appears. Its
    // blessAmount is saved to the page and shown on the tool bar.
    blessings_.restart();
    blessings_.getBlessListArrayPhotoID(photoid_, userid_, online());
    const std::string amount = std::to_string(blessings_.blessAmount());
    if (auto* page = pageInView()) saveCount(*page, Count::Blessings, amount);
    toolBar_->doSetToolBlessButton(amount);
    reloadBlessTable();
    relayout();
    if (blessSendedView_) blessSendedView_->blessTextField().resignFirstResponder();
    removeInputBar(true);
}

void PhotoDetailViewController::revertBlessResponse(const std::string& text) {
    const std::string photoid = photoid_, blessid = blessID_, replyuid = replyUid_;
    const ServiceReply reply =
        withBusyIndicator([&] { return BlessingList::revertBless(photoid, blessid, replyuid, text); });
    if (!reply.succeeded()) {
        showFailure(reply, true);
        return;
    }
    // Only the replied blessing's replies are fetched again. A failure there is shown after the
    // bar closes, since the reply itself was already sent.
    const auto failed = blessings_.getReplylist(photoid_, blessID_, online());
    reloadBlessTable();
    relayout();
    if (blessSendedView_) blessSendedView_->blessTextField().resignFirstResponder();
    removeInputBar(true);
    if (failed) showFailure(*failed);
}

// Deleting a blessing or a reply.

void PhotoDetailViewController::deleteBlessRow(IndexPath indexPath) {
    if (!online()) return;
    // An out-of-range section is ignored. Row 0 deletes a blessing by its blessid and other rows
    // delete a reply by its replyid, both through the same deleteBless call.
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(blessings_.blessListArray().size()))
        return;
    const bool replyRow = indexPath.row > 0;
    const std::string id = replyRow ? blessings_.reply(indexPath.section, indexPath.row).replyid.value_or("")
                                    : blessings_.blessing(indexPath.section).blessid.value_or("");
    const ServiceReply reply = withBusyIndicator([&] { return BlessingList::deleteBless(id); });
    if (!reply.succeeded()) {
        showFailure(reply, true);
        return;
    }
    if (replyRow) {
        blessings_.removeReply(indexPath.section, indexPath.row);
    } else {
        // Deleting a blessing changes the total. The new total comes from the reply's blessnum and
        // goes to the record, the tool bar and the list; deleting a reply changes no count.
        const int blessnum = static_cast<int>(reply.reply["blessnum"].intValue());
        const std::string count = std::to_string(blessnum);
        if (auto* page = pageInView()) saveCount(*page, Count::Blessings, count);
        toolBar_->doSetToolBlessButton(count);
        blessings_.removeBlessing(indexPath.section, blessnum);
    }
    reloadBlessTable();
    relayout();
}

// Likes.

void PhotoDetailViewController::toolLikeButtonClick() {
    // Likes follow the blessing rule: refused while offline or for a pending photo.
    if (!acceptsBlessings() || !online()) return;
    const std::string photoid = photoid_;
    const ServiceReply reply = withBusyIndicator(
        [&] { return ServiceCall("URL_LIKE").field("photoid", photoid).startSynchronous(); });
    if (!reply.succeeded()) {
        showFailure(reply, true);
        return;
    }
    // The server's likenum replaces the shown count, and the photo is marked as liked.
    likeNum_ = reply.reply["likenum"].textOr("");
    isLike_ = 1;
    if (auto* page = pageInView()) saveCount(*page, Count::Likes, likeNum_);
    toolBar_->doSetToolLikeButton(likeNum_, true);
    showLikeAnimation();
}

void PhotoDetailViewController::showLikeAnimation() {
    likeImageView_->setHidden(false);
    likeLabel_->setHidden(false);
    // A new like cancels any running timer, so the picture stays up the full likeShowSeconds from
    // the latest like.
    RunLoop::main().cancel(likeTimer_);
    // The weak handle lets the page go before the delay ends; the callback then does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    likeTimer_ = RunLoop::main().performAfterDelay(likeShowSeconds, [weak] {
        if (auto self = std::static_pointer_cast<PhotoDetailViewController>(weak.lock())) self->timerFired();
    });
}

void PhotoDetailViewController::timerFired() {
    // Setting likeTimer_ to 0 marks that no timer is pending.
    likeTimer_ = 0;
    likeImageView_->setHidden(true);
    likeLabel_->setHidden(true);
}

} // namespace tendril
