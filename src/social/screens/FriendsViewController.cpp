/*
 * Lists the user's friends from the web community, loaded synchronously when the view loads, and
 * lets the user tick friends and send them an invitation. Each row's tick lives in the friend's
 * `selected` flag in `friends_`. A tap toggles that flag and the visible cell's checkmark, and
 * `cellForRow` restores the mark when a row is reused. The invite button sends the ids of all
 * ticked friends. If the list fails to load, the screen shows an alert and leaves when it is
 * dismissed.
 */
#include "social/screens/FriendsViewController.h"

#include "browse/AsyncImageView.h"
#include "messages/TDActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace platform;

namespace {

constexpr const char* cellIdentifier = "CommunityFriend";
// Reused cells find their avatar and name views by these tags.
constexpr int avatarTag = 1;
constexpr int nameTag = 2;

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

} // namespace

FriendsViewController::FriendsViewController() { setTitle("Qarto好友"); }

FriendsViewController::~FriendsViewController() {
    // The table is detached from this controller before the controller goes away.
    if (table_) {
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
    }
}

void FriendsViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    table_ = std::make_shared<TableView>(Rect{0, 0, 320, 416});
    table_->setBackgroundColor(Color::clear());
    table_->setRowHeight(rowHeight);
    root->addSubview(table_);
    setView(root);
}

void FriendsViewController::viewDidLoad() {
    setNaviTitle(*this, "Qarto好友");
    inviteButton_ = std::make_shared<Button>(Rect{0, 0, 56, 31});
    inviteButton_->setTitle("邀请");
    inviteButton_->setTitleColor(Color::white());
    inviteButton_->titleLabel().setFont(Font::systemFont(13));
    inviteButton_->setBackgroundImageNamed("btn02.png");
    inviteButton_->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    inviteButton_->onTap = [this] { invite(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(inviteButton_));
    table_->setDataSource(this);
    table_->setDelegate(this);
    loadFriends();
}

void FriendsViewController::loadFriends() {
    showBusy();
    const ServiceReply reply = ServiceCall("URL_GETQARTOFRIENDS").startSynchronous();
    hideBusy();
    if (!reply.succeeded()) {
        showLoadFailure(reply);
        return;
    }
    // The list is replaced as a whole and the table redrawn from it.
    friends_ = communityFriendsFromReply(reply.reply);
    table_->reloadData();
}

void FriendsViewController::showLoadFailure(const ServiceReply& reply) {
    const FailureAlert failure = reply.failureAlert();
    auto alert = std::make_shared<AlertView>(failure.title, failure.message, nullptr, failure.buttonTitle);
    alert->setTag(static_cast<int>(failure.tag));
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Whether the login expired is decided once and captured. Dismissing the alert with any button
    // either returns to sign-in or goes back, and does nothing if the controller is already gone.
    const bool expired = failure.tag == loginExpiredCode;
    alert->onDismiss = [weak, expired](int) {
        auto self = weak.lock();
        if (!self) return;
        if (expired)
            returnToNewSignIn(*self);
        else
            pressBack(*self);
    };
    alert->show();
}

void FriendsViewController::toggleFriend(int row) {
    // Rows outside the list are ignored.
    if (row < 0 || row >= static_cast<int>(friends_.size())) return;
    auto& person = friends_[static_cast<std::size_t>(row)];
    person.selected = !person.selected;
    // Only a row that has a cell gets its mark here; any other row gets it from `cellForRow` when
    // it is shown.
    if (auto* cell = table_->cellForRow({0, row}))
        cell->setAccessoryType(person.selected ? TableViewCellAccessory::Checkmark
                                               : TableViewCellAccessory::None);
}

void FriendsViewController::invite() {
    const std::string chosen = selectedFriendIds(friends_);
    // An empty id list means nothing is ticked; the user is told, and no request is sent.
    if (chosen.empty()) {
        showMessageAlert("您还没有邀请好友");
        return;
    }
    showBusy();
    const ServiceReply reply = ServiceCall("URL_SENDINVITATION").field("friends", chosen).startSynchronous();
    hideBusy();
    if (!reply.succeeded()) {
        // The ticks stay, so the user can send again.
        showFailureAlert(*this, reply);
        return;
    }
    // The ticks stay after a successful send as well.
    showMessageAlert("邀请私信发送成功，被邀请人登录Qarto网站后就会收到您发的私信。");
}

int FriendsViewController::numberOfRows(TableView&, int) { return static_cast<int>(friends_.size()); }

std::shared_ptr<TableViewCell> FriendsViewController::cellForRow(TableView& table, IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(cellIdentifier);
    // A cell and its subviews are built only when none can be reused; later calls find the views
    // by tag.
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, cellIdentifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Color::clear());
        cell->contentView().setBackgroundColor(Color::clear());
        auto avatar = std::make_shared<AsyncImageView>(Rect{10, 2, 40, 40});
        avatar->setTag(avatarTag);
        avatar->setUserInteractionEnabled(false);
        cell->contentView().addSubview(avatar);
        auto name = std::make_shared<Label>(Rect{55, 10, 200, 20});
        name->setTag(nameTag);
        name->setFont(Font::boldSystemFont(14));
        name->setTextColor(Color::black());
        name->setBackgroundColor(Color::clear());
        cell->contentView().addSubview(name);
    }
    const CommunityFriend& person = friends_[static_cast<std::size_t>(indexPath.row)];
    if (auto* avatar = dynamic_cast<AsyncImageView*>(cell->contentView().viewWithTag(avatarTag))) {
        // Same rule as the follow rows: the picture reloads only for a new or empty reference.
        if (avatar->reference() != person.photourl || person.photourl.empty()) {
            avatar->showPicture(nullptr);
            avatar->loadImage(person.photourl);
        }
    }
    if (auto* name = dynamic_cast<Label*>(cell->contentView().viewWithTag(nameTag)))
        name->setText(person.friendname);
    // The accessory is set from the flag on every call, so a reused cell never keeps another
    // friend's checkmark.
    cell->setAccessoryType(person.selected ? TableViewCellAccessory::Checkmark
                                           : TableViewCellAccessory::None);
    return cell;
}

void FriendsViewController::didSelectRow(TableView& table, IndexPath indexPath) {
    // The highlight is cleared at once; the checkmark alone shows the choice.
    table.deselectRow(indexPath, false);
    toggleFriend(indexPath.row);
}

} // namespace tendril
