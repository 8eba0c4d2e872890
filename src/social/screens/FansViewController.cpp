/*
 * Shows either the accounts the user follows or the user's fans, switched by two tabs in the
 * navigation bar. showList clears the rows when the list changes and getList fetches page 1
 * asynchronously. listArrived fills listData_ and, for fans, markFollowedFans runs a synchronous
 * follow-state query. Following and unfollowing go through attentionClick, an alert for unfollow,
 * and attenUser. Two fixed rows after the list open the contacts or friends screen, and
 * pull-to-refresh reloads page 1.
 */
#include "social/screens/FansViewController.h"

#include "messages/TDActivityIndicator.h"
#include "net/LoginState.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AccountRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "social/screens/FollowEntryCell.h"

namespace tendril {

using namespace platform;

namespace {

// The two fixed rows after the list: row count opens contacts, row count + 1 opens friends.
constexpr int contactsRowsAfterList = 2;
constexpr double closingRowHeight = 44;
// The alert index taken as "是", the first button title the unfollow alert is built with.
constexpr int firstAlertButton = 0;

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

std::shared_ptr<Button> makeTabButton(Rect frame, const std::string& title) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::systemFont(13));
    return button;
}

} // namespace

// Any value other than fanList becomes followList, so showFlg_ always holds one of the two.
FansViewController::FansViewController(int showFlg) : showFlg_(showFlg == fanList ? fanList : followList) {
    setTitle(showFlg_ == fanList ? "粉丝" : "关注");
}

FansViewController::~FansViewController() {
    // Cancels the in-flight list request first. Its callback also holds only a weak pointer, so a
    // late reply finds no controller.
    cancelRequest();
    if (table_) {
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
    }
    // The refresh view and the alert are told to drop this controller as their delegate before it
    // goes away.
    if (refreshView_) refreshView_->setDelegate(nullptr);
    if (unfollowAlert_) unfollowAlert_->setDelegate(nullptr);
}

void FansViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    table_ = std::make_shared<TableView>(Rect{10, 8, 300, 408});
    table_->setBackgroundColor(Color::clear());
    table_->setHasSeparators(false);
    // Bouncing even when the rows don't fill the table lets a short or empty list still be pulled
    // to refresh.
    table_->setAlwaysBounceVertical(true);
    root->addSubview(table_);
    setView(root);
}

void FansViewController::viewDidLoad() {
    makeNavigationBar();
    table_->setDataSource(this);
    table_->setDelegate(this);

    refreshView_ = std::make_shared<RefreshView>();
    refreshView_->setupWithOwner(*table_, this);
    moreView_ = std::make_shared<LoadMoreView>();
    moreView_->setOwner(*table_);
    // Inserted at index 0, so it sits behind the table's other subviews.
    table_->insertSubview(moreView_, 0);
    // The lists come in one page, so the footer is there but never shown.
    moreView_->setHidden(true);
    table_->setContentInset({60, 0, 33, 0});
    table_->setContentOffset({0, 0});

    // Called with the current showFlg_, so nothing is cleared and only page 1 is loaded.
    showList(showFlg_);
}

void FansViewController::makeNavigationBar() {
    auto back = std::make_shared<Button>(Rect{0, 0, 50, 31});
    back->setTitle("我的");
    back->titleLabel().setFont(Font::systemFont(13));
    back->setBackgroundImageNamed("btn01.png");
    back->setBackgroundImageNamed("btn01_h.png", ControlState::Highlighted);
    back->onTap = [this] { pressBack(*this); };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));

    auto tabs = std::make_shared<View>(Rect{0, 0, 120, 31});
    tabs->setBackgroundColor(Color::clear());
    followTab_ = makeTabButton({0, 0, 60, 31}, "关注");
    followTab_->setBackgroundImageNamed("btnl2.png", ControlState::Highlighted);
    // Tapping the tab already shown reloads it, because showList always fetches.
    followTab_->onTap = [this] { showList(followList); };
    fansTab_ = makeTabButton({60, 0, 60, 31}, "粉丝");
    fansTab_->setBackgroundImageNamed("btnr2.png", ControlState::Highlighted);
    fansTab_->onTap = [this] { showList(fanList); };
    tabs->addSubview(followTab_);
    tabs->addSubview(fansTab_);
    navigationItem().setTitleView(tabs);
}

void FansViewController::updateTabImages() {
    // The tab of the list shown gets its "3" image and the other tab its "1" image. The
    // highlighted images were set once when the bar was made.
    followTab_->setBackgroundImageNamed(showFlg_ == followList ? "btnl3.png" : "btnl1.png");
    fansTab_->setBackgroundImageNamed(showFlg_ == fanList ? "btnr3.png" : "btnr1.png");
}

void FansViewController::showList(int showFlg) {
    if (showFlg != showFlg_) {
        // The rows of the other list must not stand under this one's title while it loads.
        listData_.clear();
        table_->reloadData();
    }
    showFlg_ = showFlg;
    setTitle(showFlg_ == fanList ? "粉丝" : "关注");
    updateTabImages();
    // The refresh view shows loading here, and listArrived stops it on both success and failure.
    refreshView_->startLoading();
    getList(1);
}

void FansViewController::cancelRequest() {
    if (!request_) return;
    request_->clearDelegatesAndCancel();
    request_.reset();
}

void FansViewController::getList(int page) {
    // Dropping the previous request keeps an earlier list's reply from arriving after a tab switch
    // and filling the wrong list.
    cancelRequest();
    // Only a weak pointer goes into the callback, so a reply that comes after the controller is
    // gone is dropped.
    std::weak_ptr<ViewController> weak = weak_from_this();
    request_ = ServiceCall(showFlg_ == fanList ? "URL_GETFANSLIST" : "URL_GETATTENTIONLIST")
                   .field("pageoffset", page)
                   .field("hitperpage", hitperpage)
                   .startAsynchronous([weak, page](const ServiceReply& reply) {
                       if (auto self = weak.lock())
                           static_cast<FansViewController&>(*self).listArrived(page, reply);
                   });
}

void FansViewController::listArrived(int page, const ServiceReply& reply) {
    // The request is finished, so it is released before any early return.
    request_.reset();
    if (!reply.succeeded()) {
        // What the list showed stays.
        showFailureAlert(*this, reply);
        refreshView_->stopLoading();
        return;
    }
    // Page 1 replaces the rows and later pages append. This screen only ever asks for page 1.
    if (page == 1) listData_.clear();
    const JsonValue& answer = reply.reply;
    pageoffset_ = answer["pageoffset"].intValue();
    total_ = answer["total"].intValue();
    // The index of the first row this reply adds, 0 for page 1 after the clear. Only these rows go
    // to the follow-state query.
    const std::size_t first = listData_.size();
    for (const JsonValue& item : answer["searchresult"].items())
        if (item.isObject()) listData_.push_back(followEntryFromItem(item));
    // Only the fan list needs follow states. followButtonLook offers unfollow on every follow-list
    // row regardless.
    if (showFlg_ == fanList) markFollowedFans(first);
    table_->reloadData();
    refreshView_->stopLoading();
}

void FansViewController::markFollowedFans(std::size_t first) {
    const std::string ids = joinedUserids(listData_, first);
    // With no new rows or no ids, no query is made.
    if (ids.empty()) return;
    showBusy();
    // Runs synchronously inside the list callback, behind the busy indicator.
    const ServiceReply reply = ServiceCall("URL_ISATTENTIONUSER").field("attentUids", ids).startSynchronous();
    hideBusy();
    if (!reply.succeeded()) showFailureAlert(*this, reply);
    markFollowed(listData_, reply.reply["attentUids"].textView());
}

void FansViewController::attentionClick(Button& button) {
    // The row is read from the button's tag. The bounds check drops a tag that no longer fits the
    // list.
    selectRow_ = button.tag();
    if (selectRow_ < 0 || selectRow_ >= static_cast<int>(listData_.size())) return;
    const FollowEntry& entry = listData_[static_cast<std::size_t>(selectRow_)];
    // The same test followButtonLook uses for "关注". A follow happens at once, with operate 1 and
    // no confirmation.
    if (showFlg_ == fanList && entry.attenflg == "0") {
        attenUser(entry.userid, 1);
        return;
    }
    // The id is kept because the alert's answer comes later, after the list may have been
    // reloaded.
    pendingUserid_ = entry.userid;
    AlertViewDelegate* delegate = this;
    unfollowAlert_ =
        std::make_shared<AlertView>("友情提醒", "关注取消后，Ta的所有更新都将不会\n再出现，真的要取消吗？",
                                    delegate, "是", std::vector<std::string>{"否"});
    unfollowAlert_->show();
}

void FansViewController::alertViewClickedButtonAtIndex(AlertView& alert, int index) {
    // Only "是" on the unfollow alert proceeds. Any other button, or another alert, does nothing.
    if (&alert != unfollowAlert_.get() || index != firstAlertButton) return;
    attenUser(pendingUserid_, -1);
}

void FansViewController::attenUser(const std::string& userid, int operate) {
    // The scroll position is saved so reloadData doesn't jump the list back.
    const Point offset = table_->contentOffset();
    showBusy();
    // Touches are blocked for the synchronous call and enabled again before any result is handled.
    view()->setUserInteractionEnabled(false);
    const ServiceReply reply = ServiceCall("URL_ATTENTIONUSER")
                                   .field("attentUid", userid)
                                   .field("operate", operate)
                                   .startSynchronous();
    hideBusy();
    view()->setUserInteractionEnabled(true);
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The row pressed, unless the list was loaded again meanwhile: then the account's row.
    std::size_t row = static_cast<std::size_t>(selectRow_);
    // Falls back to a search by userid. With selectRow_ 3 and the account reloaded to row 1, the
    // loop finds 1. With the account gone, row ends at size and nothing changes.
    if (row >= listData_.size() || listData_[row].userid != userid) {
        row = 0;
        while (row < listData_.size() && listData_[row].userid != userid) ++row;
    }
    if (row < listData_.size()) {
        // A fan row stays and flips its flag. A follow-list row is removed, since that list only
        // ever unfollows (operate -1).
        if (showFlg_ == fanList)
            listData_[row].attenflg = std::string(operate == 1 ? "1" : "0"); // GCC 12 -O3: false -Wrestrict
        else
            listData_.erase(listData_.begin() + static_cast<std::ptrdiff_t>(row));
    }
    table_->reloadData();
    table_->setContentOffset(offset);
}

void FansViewController::openContacts() {
    LoginState login;
    // Status 2 opens contacts directly. Any other status opens mobile binding with the stored
    // number (or "") and the status as text.
    if (login.status() == 2) {
        pushScreen(*this, ContactsRoute{});
        return;
    }
    pushScreen(*this, BindMobileRoute{login.mobile().value_or(""), std::to_string(login.status())});
}

int FansViewController::numberOfRows(TableView&, int) {
    // The list rows plus the two fixed rows.
    return static_cast<int>(listData_.size()) + contactsRowsAfterList;
}

std::optional<double> FansViewController::heightForRow(TableView&, IndexPath indexPath) {
    const auto count = static_cast<int>(listData_.size());
    // Rows at or past the list's end are the fixed rows. The last list row uses FollowEntryCell's
    // taller lastRowHeight.
    if (indexPath.row >= count) return closingRowHeight;
    return indexPath.row + 1 == count ? FollowEntryCell::lastRowHeight : FollowEntryCell::rowHeight;
}

std::shared_ptr<TableViewCell> FansViewController::cellForRow(TableView& table, IndexPath indexPath) {
    const auto count = static_cast<int>(listData_.size());
    // With 5 entries, row 5 is the contacts row and row 6 the friends row.
    if (indexPath.row >= count) return closingCell(table, indexPath.row == count);
    auto cell =
        std::dynamic_pointer_cast<FollowEntryCell>(table.dequeueReusableCell(FollowEntryCell::identifier));
    if (!cell) {
        cell = std::make_shared<FollowEntryCell>();
        // Both handlers are attached only when a cell is created, and reused cells keep them.
        cell->onOpenUser = [this](const std::string& userid, const std::string& username) {
            pushScreen(*this, FriendInfoRoute{userid, username});
        };
        cell->onFollowButton = [this](Button& button) { attentionClick(button); };
    }
    cell->show(listData_[static_cast<std::size_t>(indexPath.row)], indexPath.row, showFlg_ == fanList);
    return cell;
}

std::shared_ptr<TableViewCell> FansViewController::closingCell(TableView& table, bool contactsRow) {
    // Each fixed row has its own identifier. A reused cell is returned as is, since its label and
    // image never change.
    const std::string identifier = contactsRow ? "ContactsRow" : "CommunityRow";
    if (auto cell = table.dequeueReusableCell(identifier)) return cell;
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color::clear());
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    auto background = std::make_shared<View>();
    background->setBackgroundColor(Color::clear());
    background->addSubview(std::make_shared<ImageView>(Rect{2, 0, 298, closingRowHeight},
                                                       contactsRow ? "list_first.png" : "list_last.png"));
    cell->setBackgroundView(background);
    cell->contentView().setBackgroundColor(Color::clear());
    auto label = std::make_shared<Label>(Rect{15, 10, 200, 20});
    label->setText(contactsRow ? "从我的通讯录" : "Qarto上的好友");
    label->setFont(Font::systemFont(16));
    label->setTextColor(Color::white(0.2));
    label->setBackgroundColor(Color::clear());
    cell->contentView().addSubview(label);
    return cell;
}

void FansViewController::didSelectRow(TableView& table, IndexPath indexPath) {
    // Deselects at once. List rows do nothing when selected, and only their buttons act.
    table.deselectRow(indexPath, false);
    const auto count = static_cast<int>(listData_.size());
    if (indexPath.row == count)
        openContacts();
    else if (indexPath.row == count + 1)
        pushScreen(*this, FriendsRoute{});
}

// Scrolling is forwarded to both the refresh header and the load-more footer. The footer also gets
// the deceleration events below.
void FansViewController::scrollViewDidScroll(ScrollView& scrollView) {
    refreshView_->scrollViewDidScroll(scrollView);
    moreView_->scrollViewDidScroll(scrollView);
}

void FansViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    refreshView_->scrollViewWillBeginDragging(scrollView);
    moreView_->scrollViewWillBeginDragging(scrollView);
}

void FansViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    refreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
    moreView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void FansViewController::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewWillBeginDecelerating(scrollView);
}

void FansViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewDidEndDecelerating(scrollView);
}

// Pull-to-refresh reloads page 1 of the current list without clearing it, so the rows stay until
// the reply replaces them.
void FansViewController::refreshViewDidCallBack() {
    refreshView_->startLoading();
    getList(1);
}

} // namespace tendril
