/*
 * The account menu. The static menu array drives the section count, row counts and titles. A
 * selected row is decoded into one number and dispatched by openRow. Logging out asks through an
 * alert first, then signs out of the account and hands control to the app delegate's sign-in.
 */
#include "account/screens/InformationViewController.h"

#include "account/AccountSwitch.h"
#include "account/screens/AboutViewController.h"
#include "account/screens/ListCells.h"
#include "account/screens/ManageUserViewController.h"
#include "account/screens/editViewController.h"
#include "account/screens/opinionsViewController.h"
#include "account/screens/setAlbumViewController.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/SocialRoutes.h"

#include <array>
#include <vector>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr double rowHeight = 40;
// Groups are separated only by 8-point clear headers, since every footer has height 0.
constexpr double headerHeight = 8;
// The tab bar lies over the bottom of the root screens.
constexpr double tabBarHeight = 61;
// The last group of menu, drawn as a centred label with no disclosure arrow.
constexpr int logOutSection = 3;

// The order here defines the codes in openRow: moving a title means changing its case there.
const std::array<std::vector<const char*>, 4> menu{{
    {"邀请好友", "宝宝资料", "家庭账号管理"},
    {"上传设置"},
    {"意见反馈", "给宝宝好评鼓励", "关于我们"},
    {"退出登录"},
}};

} // namespace

InformationViewController::InformationViewController() { setTitle("更多"); }

// The table and the alert hold this controller as their delegate, so they are detached before it
// goes away.
InformationViewController::~InformationViewController() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
    if (logOutAlert_) logOutAlert_->setDelegate(nullptr);
}

void InformationViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    // Fills the root view; the bottom inset lets the last group scroll clear of the tab bar.
    table_ = std::make_shared<TableView>(root->bounds());
    table_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    table_->setBackgroundColor(Color::clear());
    // No separators, because each cell's background picture draws its own edges.
    table_->setHasSeparators(false);
    table_->setContentInset({0, 0, tabBarHeight, 0});
    root->addSubview(table_);
    setView(root);
}

void InformationViewController::viewDidLoad() {
    setNaviTitle(*this, "更多");
    // Set only after loadView has created the table, then reloaded once to fill it.
    table_->setDataSource(this);
    table_->setDelegate(this);
    table_->reloadData();
}

int InformationViewController::numberOfSections(TableView&) { return static_cast<int>(menu.size()); }

int InformationViewController::numberOfRows(TableView&, int section) {
    // menu.at throws out_of_range for a section outside the four groups.
    return static_cast<int>(menu.at(section).size());
}

std::shared_ptr<TableViewCell> InformationViewController::cellForRow(TableView&, IndexPath indexPath) {
    const auto& rows = menu.at(indexPath.section);
    // The row's index and its group's size choose the background picture for the row's place in
    // the group.
    auto cell = makeListCell(indexPath.row, static_cast<int>(rows.size()), rowHeight);
    const char* title = rows.at(indexPath.row);
    if (indexPath.section == logOutSection) {
        auto label = std::make_shared<Label>(Rect{110, 8, 80, 22});
        label->setText(title);
        label->setFont(Font::systemFont(18));
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(form::brandColor());
        label->setBackgroundColor(Color::clear());
        cell->contentView().addSubview(label);
        return cell;
    }
    cell->contentView().addSubview(makeRowTitle(title, rowHeight, 18));
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

std::optional<double> InformationViewController::heightForRow(TableView&, IndexPath) { return rowHeight; }
std::optional<double> InformationViewController::heightForHeader(TableView&, int) { return headerHeight; }
std::optional<double> InformationViewController::heightForFooter(TableView&, int) { return 0.0; }

std::shared_ptr<View> InformationViewController::viewForHeader(TableView&, int) {
    auto header = std::make_shared<View>(Rect{0, 0, 320, headerHeight});
    header->setBackgroundColor(Color::clear());
    return header;
}

void InformationViewController::didSelectRow(TableView& table, IndexPath indexPath) {
    table.deselectRow(indexPath, true);
    openRow(indexPath.section, indexPath.row);
}

// The code is section * 10 + row, e.g. section 2 row 1 gives 21, the rating link; this stays
// unique only while each group has at most 10 rows, and unknown codes do nothing.
void InformationViewController::openRow(int section, int row) {
    auto* navigation = navigationController();
    // Pushes nothing when there is no navigation controller; the invitation row goes through a
    // route instead.
    auto push = [navigation](std::shared_ptr<ViewController> screen) {
        if (navigation) navigation->pushViewController(std::move(screen), true);
    };
    switch (section * 10 + row) {
    case 0: pushScreen(*this, InviteRoute{}); break;
    case 1: push(std::make_shared<editViewController>()); break;
    case 2: push(std::make_shared<ManageUserViewController>()); break;
    case 10: push(std::make_shared<setAlbumViewController>()); break;
    case 20: push(std::make_shared<opinionsViewController>()); break;
    // The rating address comes from the bundle's localized strings under that key.
    case 21: SystemSheets::shared().openURL(Bundle::main().localizedString("APPSTORE_REVIEW_URL")); break;
    case 22: push(std::make_shared<AboutViewController>()); break;
    case 30: askToLogOut(); break;
    default: break;
    }
}

void InformationViewController::askToLogOut() {
    AlertViewDelegate* delegate = this;
    logOutAlert_ =
        std::make_shared<AlertView>("", "确定是否退出登录？", delegate, "是", std::vector<std::string>{"否"});
    logOutAlert_->show();
}

void InformationViewController::alertViewClickedButtonAtIndex(AlertView& alert, int index) {
    // Only the first button of this alert logs out; any other click does nothing.
    if (&alert == logOutAlert_.get() && index == 0) logOut();
}

void InformationViewController::logOut() {
    auto* delegate = AppDelegate::shared();
    if (!delegate) return;
    // Holds this controller until logOut returns, whatever signing out and returning to sign-in do
    // to the screens that own it.
    auto keepAlive = shared_from_this();
    signOutOfAccount(delegate->storeStack());
    delegate->returnToSignIn(*this);
}

} // namespace tendril
