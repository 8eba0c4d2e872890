#pragma once

#include "browse/MyUIButton.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/ContactRows.h"
#include "social/InvitationSms.h"

#include <memory>
#include <vector>

namespace tendril {

// "通讯录": the user's uploaded phone book as the service matched it against its members,
// one row per number with its state; a contact who is not a member is invited by a service
// call and then a text message. The list is fetched each time the screen opens (when the
// service is reachable) and never stored; calls run synchronously behind the busy indicator.
class ContactsViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
public:
    static constexpr int hitperpage = 1000;

    ContactsViewController();
    ~ContactsViewController() override;
    const char* className() const override { return "ContactsViewController"; }

    const std::vector<MatchedContact>& arrPhoneBooks() const { return arrPhoneBooks_; }
    platform::TableView& DataTable() { return *table_; }

    // What the device can do for text messages (tests stand in other devices).
    void setMessagingAbility(MessagingAbility ability) { messaging_ = ability; }

    // The user's action on a "邀请" button.
    void inviteClick(MyUIButton& button);

    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadPhoneBook();
    void invitePhoneBookUser(const std::string& mobile);
    void sendSms(const std::string& mobile);

    std::vector<MatchedContact> arrPhoneBooks_;
    MessagingAbility messaging_ = MessagingAbility::ofDevice();
    std::shared_ptr<platform::TableView> table_;
};

} // namespace tendril
