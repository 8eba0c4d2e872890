/*
 * Lists the user's phone book as the service matched it. viewDidLoad wires the table and fetches
 * the list once, synchronously. Rows are ContactCells whose invite press runs inviteClick, then
 * invitePhoneBookUser (the service call), then sendSms (the composer). arrPhoneBooks_ is the only
 * row source and is replaced whole on each successful fetch.
 */
#include "social/screens/ContactsViewController.h"

#include "messages/TDActivityIndicator.h"
#include "net/CommonNetwork.h"
#include "net/ServiceCall.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "social/screens/ContactCell.h"

namespace tendril {

using namespace platform;

namespace {

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

} // namespace

ContactsViewController::ContactsViewController() { setTitle("通讯录"); }

// Clears the table's delegate and data source so the table keeps no pointer to this destroyed
// controller.
ContactsViewController::~ContactsViewController() {
    if (table_) {
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
    }
}

void ContactsViewController::loadView() {
    // The root is 320x416, and the 300-wide table is inset by 10 on the left and top.
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    table_ = std::make_shared<TableView>(Rect{10, 10, 300, 406});
    table_->setBackgroundColor(Color::clear());
    table_->setHasSeparators(false);
    // The fixed row height comes from ContactCell, so the table and the cell's background image
    // agree.
    table_->setRowHeight(ContactCell::rowHeight);
    root->addSubview(table_);
    setView(root);
}

void ContactsViewController::viewDidLoad() {
    setNaviTitle(*this, "通讯录");
    // The data source is set before loadPhoneBook, so its reloadData reads the fetched rows.
    table_->setDataSource(this);
    table_->setDelegate(this);
    loadPhoneBook();
}

void ContactsViewController::loadPhoneBook() {
    // Without network the list stays empty and nothing is said.
    if (common::checkNetwork() == 0) return;
    showBusy();
    // Only page 1 is asked for, with up to hitperpage (1000) contacts. Contacts past that are
    // never fetched.
    const ServiceReply reply = ServiceCall("URL_GETPHONEBOOK")
                                   .field("pageoffset", 1)
                                   .field("hitperpage", hitperpage)
                                   .startSynchronous();
    hideBusy();
    // On failure the previous rows stay and only the alert appears.
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    arrPhoneBooks_ = matchedContactsFromReply(reply.reply);
    table_->reloadData();
}

// The number comes from the button, where ContactCell::show stored it.
void ContactsViewController::inviteClick(MyUIButton& button) { invitePhoneBookUser(button.mobile()); }

void ContactsViewController::invitePhoneBookUser(const std::string& mobile) {
    showBusy();
    const ServiceReply reply = ServiceCall("URL_INVITEUSER").field("mobile", mobile).startSynchronous();
    hideBusy();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The text message is composed only after the service accepted the invitation. A failed call
    // sends none.
    sendSms(mobile);
}

void ContactsViewController::sendSms(const std::string& mobile) {
    // Only CannotSendText gives an alert. NotAPhone ends silently. messaging_ holds the running
    // device's ability unless setMessagingAbility replaced it.
    if (sendInvitationSms({mobile}, messaging_) == InvitationSmsOutcome::CannotSendText)
        showMessageAlert("您的设备不支持短信发送功能");
}

// The table has one section, with one row per fetched contact.
int ContactsViewController::numberOfRows(TableView&, int) { return static_cast<int>(arrPhoneBooks_.size()); }

std::shared_ptr<TableViewCell> ContactsViewController::cellForRow(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ContactCell>(table.dequeueReusableCell(ContactCell::identifier));
    if (!cell) {
        // The invite handler is attached only when a cell is created. Reused cells keep the one
        // they already have.
        cell = std::make_shared<ContactCell>();
        cell->onInvite = [this](MyUIButton& button) { inviteClick(button); };
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The row and the total count go to the cell so it can pick the only, first, middle or last
    // background.
    cell->show(arrPhoneBooks_[row], row, arrPhoneBooks_.size());
    return cell;
}

} // namespace tendril
