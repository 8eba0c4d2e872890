/*
 * Runs the family-accounts list as a three-section table with a caption, one row per family
 * account, and a foot with the add button and a note. `loadFamily` fills `arrUsers_` once, and
 * only for the family owner it creates the edit button whose presence `canDelete` checks. The
 * delete path runs through the table's commit, then `askToDelete`, the action sheet and finally
 * `deleteUser`, with the row kept in `rowToDelete_` between the steps. The controller is the data
 * source, delegate and sheet delegate itself, and every cell is rebuilt on reload.
 */
#include "account/screens/ManageUserViewController.h"

#include "account/ListRows.h"
#include "account/screens/AddUserViewController.h"
#include "account/screens/BusyCall.h"
#include "account/screens/EditUserViewController.h"
#include "browse/AsyncImageView.h"
#include "net/CommonNetwork.h"
#include "net/LoginState.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr int headSection = 0;
constexpr int userSection = 1;
constexpr int footSection = 2;
constexpr double headHeight = 44;
constexpr double userHeight = 48;
constexpr double footHeight = 191;
// In editing mode, the avatar and name move right by this much to leave room for the delete mark.
constexpr double editingShift = 30;
constexpr int deleteButton = 0;

std::shared_ptr<TableViewCell> fixedCell(double height) {
    auto cell = std::make_shared<TableViewCell>();
    cell->setFrame({0, 0, 320, height});
    cell->setBackgroundColor(Color::clear());
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}

// The table's editing control is a tap area only: the mark a person sees and taps.
std::shared_ptr<View> deleteMark(double rowHeight) {
    constexpr double side = 22;
    // For a 48-point row, the 22-point circle sits at y 13, which centres it vertically.
    auto mark = std::make_shared<View>(Rect{5, (rowHeight - side) / 2, side, side});
    mark->setBackgroundColor(Color::rgb(220, 50, 45));
    mark->setCornerRadius(side / 2);
    // The mark takes no touches, so taps fall through to the table's editing control underneath
    // it.
    mark->setUserInteractionEnabled(false);
    mark->setTag(ManageUserViewController::deleteMarkTag);
    // The bar is 12 by 3 points, inset 5 points on each side and centred at y 9.5, which draws a
    // minus sign in the circle.
    auto bar = std::make_shared<View>(Rect{5, side / 2 - 1.5, side - 10, 3});
    bar->setBackgroundColor(Color::white());
    bar->setUserInteractionEnabled(false);
    mark->addSubview(bar);
    return mark;
}

} // namespace

ManageUserViewController::ManageUserViewController() { setTitle("家庭账号管理"); }

ManageUserViewController::~ManageUserViewController() {
    // The table and the sheet were given `this` as data source and delegate, so they are cleared
    // before the controller is destroyed to stop callbacks into it.
    if (dataTable_) {
        dataTable_->setDataSource(nullptr);
        dataTable_->setDelegate(nullptr);
    }
    if (deleteSheet_) deleteSheet_->setDelegate(nullptr);
}

void ManageUserViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    dataTable_ = std::make_shared<TableView>(root->bounds());
    dataTable_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    dataTable_->setBackgroundColor(Color::clear());
    dataTable_->setHasSeparators(false);
    root->addSubview(dataTable_);
    setView(root);
}

void ManageUserViewController::viewDidLoad() {
    setNaviTitle(*this, "家庭账号管理");
    auto back = makeBackButton(*this);
    // Back pops to the navigation root rather than one level.
    back->onTap = [this] {
        if (auto* navigation = navigationController()) navigation->popToRootViewController(true);
    };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    dataTable_->setDataSource(this);
    dataTable_->setDelegate(this);
    // The list is loaded before the first `reloadData`, so the table is built from the loaded
    // rows.
    loadFamily();
    dataTable_->reloadData();
}

void ManageUserViewController::loadFamily() {
    // When offline, the list stays empty and no edit button is created.
    if (common::checkNetwork() == 0) return;
    ServiceReply reply = callWhileBusy(ServiceCall("URL_GETFAMILYUSER"));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    auto userid = LoginState().userid().value_or("");
    for (const auto& entry : reply.reply["familyusers"].items()) {
        // Entries are appended, not replaced, because `viewDidLoad` loads the list only once.
        arrUsers_.push_back(entry);
        // The edit button is created at most once, and only when the signed-in user is the family
        // owner. Other users never get it, so for them `canDelete` is always false.
        if (entry["isowner"].intValue() == 1 && entry["userid"].textOr("") == userid && !editButton_) {
            editButton_ = form::makeBarButton("编辑");
            editButton_->onTap = [this] { toggleEditing(); };
            navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(editButton_));
        }
    }
}

bool ManageUserViewController::isOwnRow(int row) const {
    // `at` throws for a row out of range. A row without a "userid" only matches an empty signed-in
    // id.
    return arrUsers_.at(row)["userid"].textOr("") == LoginState().userid().value_or("");
}

bool ManageUserViewController::canDelete(int row) const {
    // For example, with a list of three accounts where row 0 is the owner, rows 1 and 2 can be
    // deleted, while row 0, row 3 and row -1 cannot.
    return editButton_ && !arrUsers_.empty() && row >= 0 && row < static_cast<int>(arrUsers_.size()) &&
           arrUsers_[row]["isowner"].intValue() != 1;
}

void ManageUserViewController::toggleEditing() {
    if (!editButton_) return;
    bool editing = !dataTable_->isEditing();
    dataTable_->setEditing(editing, true);
    editButton_->setTitle(editing ? "确定" : "编辑");
    // The reload rebuilds every cell, so the shift and the delete marks appear or disappear with
    // the mode.
    dataTable_->reloadData();
}

void ManageUserViewController::addUser() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<AddUserViewController>(), true);
}

void ManageUserViewController::openOwnAccount() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<EditUserViewController>(), true);
}

void ManageUserViewController::askToDelete(int row) {
    if (!canDelete(row)) return;
    // The row is kept until the sheet answers, because the sheet's callback reports only a button
    // index.
    rowToDelete_ = row;
    ActionSheetDelegate* delegate = this;
    deleteSheet_ = std::make_shared<ActionSheet>("", delegate, "取消", "删除该账号");
    deleteSheet_->showInView(*view());
}

void ManageUserViewController::actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) {
    // Taps from any sheet other than the current delete sheet are ignored.
    if (&sheet != deleteSheet_.get()) return;
    auto row = rowToDelete_;
    // The row is cleared before any action, so a second tap on the sheet deletes nothing.
    rowToDelete_.reset();
    if (index == deleteButton && row) deleteUser(*row);
}

void ManageUserViewController::deleteUser(int row) {
    // This checks again, because the list may have changed since the sheet was shown.
    if (!canDelete(row)) return;
    ServiceReply reply = callWhileBusy(ServiceCall("URL_DELETEFAMILYUSER")
                                           .field("babyid", LoginState().babyid())
                                           .field("familyuserid", arrUsers_[row]["userid"].text()));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The row is removed only after the service agrees; on failure the list is unchanged.
    arrUsers_.erase(arrUsers_.begin() + row);
    dataTable_->reloadData();
}

int ManageUserViewController::numberOfSections(TableView&) { return 3; }

int ManageUserViewController::numberOfRows(TableView&, int section) {
    // The caption and foot sections each have exactly one row.
    return section == userSection ? static_cast<int>(arrUsers_.size()) : 1;
}

std::shared_ptr<TableViewCell> ManageUserViewController::cellForRow(TableView& table, IndexPath indexPath) {
    if (indexPath.section == headSection) {
        auto cell = fixedCell(headHeight);
        cell->addSubview(form::makeCaption({20, 12, 280, 22}, "一家人的账号放在一起，宝宝的照片一起看", 14));
        return cell;
    }
    if (indexPath.section == footSection) {
        auto cell = fixedCell(footHeight);
        auto add = form::makePrimaryButton({20, 20, 280, 44}, "添加账号");
        add->onTap = [this] { addUser(); };
        cell->addSubview(add);
        auto note = form::makeCaption({20, 74, 280, 60},
                                      "可以添加已有的账号，也可以注册一个新账号。\n"
                                      "切换到其他家庭账号：在“更多”中退出登录后用该账号登录。",
                                      13);
        note->setNumberOfLines(0);
        cell->addSubview(note);
        return cell;
    }
    // Each user cell is built new on every call, with nothing reused, so a reload always shows the
    // current mode and list.
    const JsonValue& user = arrUsers_.at(indexPath.row);
    const int count = static_cast<int>(arrUsers_.size());
    const double x0 = table.isEditing() ? editingShift : 0;
    auto cell = std::make_shared<TableViewCell>();
    cell->setFrame({0, 0, 320, userHeight});
    cell->setBackgroundColor(Color::clear());
    cell->setBackgroundView(
        std::make_shared<ImageView>(Rect{0, 0, 320, userHeight}, listRowImage(indexPath.row, count)));

    auto avatar = std::make_shared<AsyncImageView>(Rect{x0 + 6, 6, 36, 36});
    avatar->setCornerRadius(4);
    avatar->setClipsToBounds(true);
    avatar->setUserid(user["userid"].textOr(""));
    avatar->setUsername(user["username"].textOr(""));
    if (isOwnRow(indexPath.row)) {
        // Only the signed-in user's avatar opens the account page; other avatars ignore touches.
        avatar->onTap = [this] { openOwnAccount(); };
    } else {
        avatar->setUserInteractionEnabled(false);
    }
    avatar->loadImage(user["avatar"].textOr(""));
    cell->addSubview(avatar);

    auto name = std::make_shared<Label>(Rect{x0 + 50, 11, 180, 22});
    name->setText(user["username"].textOr(""));
    name->setFont(Font::systemFont(17));
    name->setTextColor(Color::rgb(228, 104, 99));
    name->setBackgroundColor(Color::clear());
    cell->addSubview(name);
    if (user["isowner"].intValue() == 1) {
        auto owner = std::make_shared<Label>(Rect{230, 11, 50, 22});
        owner->setText("管理员");
        owner->setFont(Font::systemFont(16));
        owner->setTextColor(Color::gray());
        owner->setBackgroundColor(Color::clear());
        cell->addSubview(owner);
    }
    // The mark is shown only in editing mode and only on rows that `canDelete` allows.
    if (table.isEditing() && canDelete(indexPath.row)) cell->addSubview(deleteMark(userHeight));
    if (isOwnRow(indexPath.row)) cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

bool ManageUserViewController::canEditRow(TableView&, IndexPath indexPath) {
    // The caption and foot rows are never editable, and user rows are editable only where
    // `canDelete` allows.
    return indexPath.section == userSection && canDelete(indexPath.row);
}

void ManageUserViewController::commitEditingStyle(TableView&, TableViewCellEditingStyle style,
                                                  IndexPath indexPath) {
    // A swipe-delete does not delete at once; it goes through the same confirmation sheet.
    if (style == TableViewCellEditingStyle::Delete && indexPath.section == userSection)
        askToDelete(indexPath.row);
}

std::string ManageUserViewController::titleForDeleteConfirmation(TableView&, IndexPath) { return "删除"; }

std::optional<double> ManageUserViewController::heightForRow(TableView&, IndexPath indexPath) {
    switch (indexPath.section) {
    case headSection: return headHeight;
    case footSection: return footHeight;
    default: return userHeight;
    }
}

// Zero heights remove the gaps between the three sections.
std::optional<double> ManageUserViewController::heightForHeader(TableView&, int) { return 0.0; }
std::optional<double> ManageUserViewController::heightForFooter(TableView&, int) { return 0.0; }

void ManageUserViewController::didSelectRow(TableView& table, IndexPath indexPath) {
    table.deselectRow(indexPath, true);
    // The row is deselected first; only the signed-in user's row leads anywhere.
    if (indexPath.section == userSection && isOwnRow(indexPath.row)) openOwnAccount();
}

} // namespace tendril
