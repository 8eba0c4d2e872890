// The message centre's lists: the two tables, loading pages from the service or the store,
// drawing rows and guides, and the scroll forwarding of the list controls.
#include "messages/screens/MessageViewController.h"

#include "messages/MessageRows.h"
#include "messages/TDActivityIndicator.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/CommonNetwork.h"
#include "platform/ui/ImageView.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/RootTabs.h"

namespace tendril {

using namespace tendril::platform;
using namespace tendril::messagerows;

namespace {

// The fixed size, in points, of the root view and of both tables.
constexpr double screenWidth = 320;
constexpr double screenHeight = 416;

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

// With no app delegate there is no store; loading and saving then skip it.
std::optional<Database> database() {
    if (auto* delegate = AppDelegate::shared()) return Database(delegate->storeStack());
    return std::nullopt;
}

// The tag is what switchMessageBtnClick uses to tell the two buttons apart.
std::shared_ptr<Button> makeTabButton(Rect frame, const std::string& title, int tag) {
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::systemFont(13));
    button->setTag(tag);
    return button;
}

} // namespace

MessageViewController::MessageViewController() { setTitle("祝福"); }

// Each list's pending page request is cancelled, and every delegate pointer to this screen is
// cleared on the tables, headers and footers. Any of them that outlives the screen then calls
// nothing on it.
MessageViewController::~MessageViewController() {
    for (int list : {blessList, noticeList}) {
        cancelRequest(list);
        auto& parts = lists_[list];
        if (parts.table) {
            parts.table->setDelegate(nullptr);
            parts.table->setDataSource(nullptr);
        }
        if (parts.refresh) parts.refresh->setDelegate(nullptr);
        if (parts.more) parts.more->setDelegate(nullptr);
    }
}

void MessageViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, screenWidth, screenHeight});
    root->setBackgroundColor(Color::white());
    setView(root);
}

// makeNavigationBar must run before updateTabImages, which uses the two buttons it creates. Both
// tables are built here with the notice one hidden, but nothing loads until viewWillAppear.
void MessageViewController::viewDidLoad() {
    makeNavigationBar();
    makeList(blessList);
    makeList(noticeList);
    lists_[noticeList].table->setHidden(true);
    updateTabImages();
}

void MessageViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The first page is asked for when the tab is first shown rather than when the tab
    // shell is built at sign-in, so signing in waits for nothing of this tab.
    if (started_) return;
    // Set before doRefresh, so later appearances never reload on their own.
    started_ = true;
    doRefresh();
}

void MessageViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // A reply being written does not follow the user to another tab with its keyboard.
    hideReply();
}

// Two 60-point buttons sit side by side in a 120-point title view. Their highlighted pictures are
// set once here; updateTabImages sets the normal ones.
void MessageViewController::makeNavigationBar() {
    auto tabs = std::make_shared<View>(Rect{0, 0, 120, 31});
    tabs->setBackgroundColor(Color::clear());
    blessTab_ = makeTabButton({0, 0, 60, 31}, "祝福", blessTabTag);
    blessTab_->setBackgroundImageNamed("btnl2.png", ControlState::Highlighted);
    blessTab_->onTap = [this] { switchMessageBtnClick(*blessTab_); };
    noticeTab_ = makeTabButton({60, 0, 60, 31}, "提醒", noticeTabTag);
    noticeTab_->setBackgroundImageNamed("btnr2.png", ControlState::Highlighted);
    noticeTab_->onTap = [this] { switchMessageBtnClick(*noticeTab_); };
    tabs->addSubview(blessTab_);
    tabs->addSubview(noticeTab_);
    navigationItem().setTitleView(tabs);
}

// Each button's normal picture depends on whether its list is the one shown.
void MessageViewController::updateTabImages() {
    blessTab_->setBackgroundImageNamed(showFlag_ == blessList ? "btnl3.png" : "btnl1.png");
    noticeTab_->setBackgroundImageNamed(showFlag_ == noticeList ? "btnr3.png" : "btnr1.png");
}

// Builds one list's table, pull header and load-more footer. The insets leave room for the header
// above and the footer below, and the offset is reset after them. The footer sits under the rows
// and stays hidden until redraw finds more pages.
void MessageViewController::makeList(int list) {
    auto& parts = lists_[list];
    parts.table = std::make_shared<TableView>(Rect{0, 0, screenWidth, screenHeight});
    parts.table->setBackgroundColor(list == blessList ? Color::white() : Color::rgb(243, 239, 236));
    parts.table->setHasSeparators(false);
    parts.table->setAlwaysBounceVertical(true);
    parts.table->setAllowsSelection(false);
    parts.table->setDataSource(this);
    parts.table->setDelegate(this);
    view()->addSubview(parts.table);

    parts.refresh = std::make_shared<RefreshView>();
    parts.refresh->setupWithOwner(*parts.table, this);
    parts.more = std::make_shared<LoadMoreView>();
    parts.more->setOwner(*parts.table);
    parts.more->setDelegate(this);
    parts.table->insertSubview(parts.more, 0);
    parts.more->setHidden(true);
    parts.table->setContentInset({RefreshView::height, 0, LoadMoreView::height, 0});
    parts.table->setContentOffset({0, 0});
}

// Any scroll view other than the notice table counts as the bless table.
int MessageViewController::listOf(const ScrollView& scrollView) const {
    return &scrollView == lists_[noticeList].table.get() ? noticeList : blessList;
}

int MessageViewController::rowCount(int list) const {
    return static_cast<int>(list == blessList ? blessListData_.size() : noticeListData_.size());
}

// Any tag other than noticeTabTag selects the blessings.
void MessageViewController::switchMessageBtnClick(Button& button) {
    showList(button.tag() == noticeTabTag ? noticeList : blessList);
}

// Any value other than noticeList selects the blessings. Both guides go first, and updateGuides
// then decides afresh for the new list. Switching to notices closes a reply cover. It loads the
// first page only when that list is empty and no request is pending, so later visits keep what was
// there.
void MessageViewController::showList(int list) {
    viewShared();
    removeGuide(blessGuideTag);
    removeGuide(noticeGuideTag);
    showFlag_ = list == noticeList ? noticeList : blessList;
    setTitle(showFlag_ == blessList ? "祝福" : "提醒");
    updateTabImages();
    lists_[blessList].table->setHidden(showFlag_ != blessList);
    lists_[noticeList].table->setHidden(showFlag_ != noticeList);
    if (showFlag_ == noticeList) {
        hideReply();
        if (noticeListData_.empty() && !isLoading(noticeList)) doRefresh();
    }
    updateGuides();
}

// For the blessings, a shown badge also asks the tabs to update the new flag. Page 1 of the shown
// list is always requested. The header stops at once, because loadPage either only starts an
// asynchronous request or reads the store straight away.
void MessageViewController::doRefresh() {
    viewShared();
    if (showFlag_ == blessList) {
        if (auto* tabs = RootTabs::of(*this); tabs && tabs->isBadgeShown()) tabs->updateBlessNewFlag();
    }
    loadPage(showFlag_, 1);
    lists_[showFlag_].refresh->stopLoading();
}

// Always loads into the shown list, whichever list the page number came from.
void MessageViewController::getMessageInfo(int page) { loadPage(showFlag_, page); }

// Delegates are cleared before cancelling, so a cancelled request never reaches pageArrived. The
// pointer is reset so isLoading answers false.
void MessageViewController::cancelRequest(int list) {
    auto& request = lists_[list].request;
    if (!request) return;
    request->clearDelegatesAndCancel();
    request.reset();
}

void MessageViewController::loadPage(int list, int page) {
    // A result of 0 from checkNetwork reads the page from the store synchronously instead.
    if (common::checkNetwork() == 0) {
        loadFromStore(list, page);
        return;
    }
    // A newer request for the same list replaces any pending one. The footer is hidden, and
    // touches stay off until pageArrived.
    cancelRequest(list);
    showBusy();
    view()->setUserInteractionEnabled(false);
    lists_[list].more->setHidden(true);
    std::weak_ptr<ViewController> weak = weak_from_this();
    lists_[list].request =
        ServiceCall(list == blessList ? "URL_GETBLESSLISTBYUSER" : "URL_GETNOTICELISTBYUSER")
            .field("pageoffset", page)
            .field("hitperpage", pageSize)
            .startAsynchronous([weak, list, page](const ServiceReply& reply) {
                if (auto self = weak.lock())
                    static_cast<MessageViewController&>(*self).pageArrived(list, page, reply);
            });
}

// Page 1 replaces the list. The total comes from the page's first row, or 0 when page 1 is empty,
// while an empty later page keeps the old total. For example, an empty page 2 leaves the total,
// sets page to 2 and appends nothing.
void MessageViewController::loadFromStore(int list, int page) {
    auto db = database();
    auto& parts = lists_[list];
    if (list == blessList) {
        auto rows = db ? db->selectMessageInfoList(page) : std::vector<BlessInfo>{};
        if (page == 1) blessListData_.clear();
        if (!rows.empty() || page == 1) parts.total = rows.empty() ? 0 : rows.front().total;
        blessListData_.insert(blessListData_.end(), rows.begin(), rows.end());
    } else {
        auto rows = db ? db->selectNoticeInfoList(page) : std::vector<NoticeInfo>{};
        if (page == 1) noticeListData_.clear();
        if (!rows.empty() || page == 1) parts.total = rows.empty() ? 0 : rows.front().total;
        noticeListData_.insert(noticeListData_.end(), rows.begin(), rows.end());
    }
    parts.page = page;
    redraw(list);
}

void MessageViewController::pageArrived(int list, int page, const ServiceReply& reply) {
    // Reset first so isLoading is false and the footer may ask again. The busy indicator and
    // touches are restored whatever the outcome.
    lists_[list].request.reset();
    hideBusy();
    view()->setUserInteractionEnabled(true);
    if (!reply.succeeded()) {
        // What the list shows stays, and so does the footer that was there before.
        showFailureAlert(*this, reply);
        // A list never drawn stays undrawn, so a failed first load shows no guide.
        if (lists_[list].drawn) redraw(list);
        return;
    }
    if (list == blessList)
        blessingsArrived(page, reply.reply);
    else
        noticesArrived(page, reply.reply);
    redraw(list);
}

void MessageViewController::blessingsArrived(int page, const JsonValue& answer) {
    auto& parts = lists_[blessList];
    // The answer's page number is used when positive, otherwise the requested one. For example,
    // pageoffset 0 on a request for page 3 stores page 3.
    parts.page = answer["pageoffset"].intValue() > 0 ? answer["pageoffset"].intValue() : page;
    parts.total = answer["total"].intValue();
    auto db = database();
    // A first page replaces the list and what the store kept of it, even when it is empty.
    if (page == 1) {
        blessListData_.clear();
        if (db) db->clearAllMessages("MessageInfo");
    }
    // Non-object items are skipped. Each blessing is written to the store as it is appended.
    for (const JsonValue& item : answer["blessresult"].items()) {
        if (!item.isObject()) continue;
        BlessInfo bless = records::blessInfoFromMessageItem(item, answer["total"]);
        if (db) db->updateMessageInfo(bless);
        blessListData_.push_back(std::move(bless));
    }
}

void MessageViewController::noticesArrived(int page, const JsonValue& answer) {
    auto& parts = lists_[noticeList];
    parts.page = answer["pageoffset"].intValue() > 0 ? answer["pageoffset"].intValue() : page;
    parts.total = answer["total"].intValue();
    auto db = database();
    if (page == 1) {
        noticeListData_.clear();
        if (db) db->clearAllMessages("NoticeInfo");
    }
    // first marks where this page's rows begin. The follow check runs on them before they are
    // stored, so the store keeps isFollowed as checked.
    const std::size_t first = noticeListData_.size();
    for (const JsonValue& item : answer["searchresult"].items())
        if (item.isObject()) noticeListData_.push_back(records::noticeInfoFromItem(item, answer["total"]));
    checkFollowed(first);
    if (db)
        for (std::size_t i = first; i < noticeListData_.size(); ++i) db->updateNoticeInfo(noticeListData_[i]);
}

// Asks which of the people on the rows from first onward are followed; when those rows give no
// ids, nothing is asked. The call is synchronous, inside the page's arrival, and markFollowed
// applies the answer's ids to the same rows.
void MessageViewController::checkFollowed(std::size_t first) {
    const std::string ids = joinedUserIds(noticeListData_, first);
    if (ids.empty()) return;
    showBusy();
    const ServiceReply reply = ServiceCall("URL_ISATTENTIONUSER").field("attentUids", ids).startSynchronous();
    hideBusy();
    if (!reply.succeeded()) {
        // Every notice is still listed; none is marked as followed.
        showFailureAlert(*this, reply);
        return;
    }
    markFollowed(noticeListData_, first, reply.reply["attentUids"].textView());
}

void MessageViewController::redraw(int list) {
    auto& parts = lists_[list];
    // drawn is set before updateGuides runs, so an empty list shows its guide from this point on.
    parts.drawn = true;
    parts.table->reloadData();
    // The footer shows only while hasMorePages holds for the list's total and page.
    if (hasMorePages(parts.total, parts.page)) {
        parts.more->setupWithOwner();
        parts.more->setHidden(false);
    } else {
        parts.more->setHidden(true);
    }
    updateGuides();
}

// Does nothing before the view is loaded. Only the shown list, once drawn and empty, shows its
// guide; every other guide is removed.
void MessageViewController::updateGuides() {
    if (!isViewLoaded()) return;
    const bool blessEmpty = showFlag_ == blessList && lists_[blessList].drawn && blessListData_.empty();
    const bool noticeEmpty = showFlag_ == noticeList && lists_[noticeList].drawn && noticeListData_.empty();
    if (blessEmpty)
        showGuide(blessGuideTag, "tip_bless.png");
    else
        removeGuide(blessGuideTag);
    if (noticeEmpty)
        showGuide(noticeGuideTag, "tip_remind.png");
    else
        removeGuide(noticeGuideTag);
}

void MessageViewController::showGuide(int tag, const char* picture) {
    // A guide already shown with this tag is not added twice. The guide covers the whole view, and
    // tapping it opens the picker.
    if (view()->viewWithTag(tag)) return;
    auto guide = std::make_shared<Button>(view()->bounds(), ButtonType::Custom);
    guide->setTag(tag);
    guide->setBackgroundImageNamed(picture);
    guide->setAdjustsImageWhenHighlighted(false);
    guide->onTap = [this] { closeGuideView(); };
    view()->addSubview(guide);
}

void MessageViewController::removeGuide(int tag) {
    if (!isViewLoaded()) return;
    // The guide sits straight on the screen's view; a row's view with the same tag does not.
    for (const auto& subview : view()->subviews()) {
        if (subview->tag() == tag) {
            subview->removeFromSuperview();
            // Only the first match is removed.
            return;
        }
    }
}

int MessageViewController::numberOfRows(TableView& table, int) { return rowCount(listOf(table)); }

// A blessing's height depends on being first and last; a notice's only on being last. at() throws
// for a row outside the list.
std::optional<double> MessageViewController::heightForRow(TableView& table, IndexPath indexPath) {
    const int list = listOf(table);
    const bool last = indexPath.row + 1 == rowCount(list);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (list == blessList) return blessRowHeight(blessListData_.at(row), indexPath.row == 0, last);
    return noticeRowHeight(noticeListData_.at(row), last);
}

std::shared_ptr<TableViewCell> MessageViewController::cellForRow(TableView& table, IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (listOf(table) == blessList) {
        // Cells are reused by identifier and wired once, when first made; show then refreshes the
        // content and the row the cell reports.
        auto cell = std::dynamic_pointer_cast<BlessMessageCell>(
            table.dequeueReusableCell(BlessMessageCell::identifier));
        if (!cell) {
            cell = std::make_shared<BlessMessageCell>();
            wireBlessCell(*cell);
        }
        cell->show(blessListData_.at(row), indexPath.row);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<NoticeMessageCell>(
        table.dequeueReusableCell(NoticeMessageCell::identifier));
    if (!cell) {
        cell = std::make_shared<NoticeMessageCell>();
        wireNoticeCell(*cell);
    }
    cell->show(noticeListData_.at(row));
    return cell;
}

// Every touch on a blessing marks the whole list read first. If marking fails, its alert shows but
// the touch still acts.
void MessageViewController::wireBlessCell(BlessMessageCell& cell) {
    cell.onUser = [this](std::string userid, std::string username) {
        clearBlessNewTag();
        userClick(userid, username);
    };
    cell.onPhoto = [this](std::string photouserid, std::string photoid) {
        clearBlessNewTag();
        photoClick(photouserid, photoid);
    };
    cell.onReply = [this](int row) {
        clearBlessNewTag();
        replyClick(row);
    };
}

// A person touched marks notices read only when the cell asks; following marks nothing.
void MessageViewController::wireNoticeCell(NoticeMessageCell& cell) {
    cell.onUser = [this](std::string userid, std::string username, bool marksRead) {
        if (marksRead) clearNoticeNewTag();
        userClick(userid, username);
    };
    cell.onPhoto = [this](std::string photouserid, std::string photoid) {
        clearNoticeNewTag();
        photoClick(photouserid, photoid);
    };
    cell.onFollow = [this](Button& button, std::string userid) { addFollow(button, userid); };
}

// Every row of both lists offers a swipe to delete.
bool MessageViewController::canEditRow(TableView&, IndexPath) { return true; }

std::string MessageViewController::titleForDeleteConfirmation(TableView&, IndexPath) { return "删除"; }

void MessageViewController::commitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                                               IndexPath indexPath) {
    // Only the delete style acts; deleteRow's answer is not used here.
    if (style != TableViewCellEditingStyle::Delete) return;
    deleteRow(listOf(table), indexPath.row);
}

// Dragging goes to both the header and the footer of the list scrolled; deceleration goes only to
// its footer.
void MessageViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    const int list = listOf(scrollView);
    lists_[list].refresh->scrollViewWillBeginDragging(scrollView);
    lists_[list].more->scrollViewWillBeginDragging(scrollView);
}

void MessageViewController::scrollViewDidScroll(ScrollView& scrollView) {
    const int list = listOf(scrollView);
    lists_[list].refresh->scrollViewDidScroll(scrollView);
    lists_[list].more->scrollViewDidScroll(scrollView);
}

void MessageViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    const int list = listOf(scrollView);
    lists_[list].refresh->scrollViewDidEndDragging(scrollView, willDecelerate);
    lists_[list].more->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void MessageViewController::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    lists_[listOf(scrollView)].more->scrollViewWillBeginDecelerating(scrollView);
}

void MessageViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    lists_[listOf(scrollView)].more->scrollViewDidEndDecelerating(scrollView);
}

void MessageViewController::refreshViewDidCallBack() {
    // The header enters its loading state, and doRefresh stops it again right after.
    lists_[showFlag_].refresh->startLoading();
    doRefresh();
}

void MessageViewController::moreViewDidCallBack() {
    auto& parts = lists_[showFlag_];
    // Ignored while the footer is hidden, a request is in flight or no page remains; otherwise the
    // next page of the shown list is asked for.
    if (parts.more->isHidden() || parts.request || !hasMorePages(parts.total, parts.page)) return;
    getMessageInfo(static_cast<int>(parts.page + 1));
}

} // namespace tendril
