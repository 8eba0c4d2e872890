#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "social/InvitationSms.h"

#include <memory>
#include <string>

namespace tendril {

// "邀请亲友": three ways to bring relatives and friends in: matching the phone's contacts
// (after asking the service for the mobile-binding state), the community friends, and a
// text message with the download address.
class inviteViewController : public platform::ViewController {
public:
    inviteViewController();
    const char* className() const override { return "inviteViewController"; }

    // The binding state last fetched.
    const std::string& mobile() const { return mobile_; }
    const std::string& status() const { return status_; }

    platform::Button& contactsButton() { return *contactsButton_; }
    platform::Button& friendsButton() { return *friendsButton_; }
    platform::Button& smsButton() { return *smsButton_; }

    // What the device can do for text messages (tests stand in other devices).
    void setMessagingAbility(MessagingAbility ability) { messaging_ = ability; }

    // The user's actions.
    void goContacts();
    void goFriends();
    void sendSms();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::string mobile_;
    std::string status_ = "0";
    MessagingAbility messaging_ = MessagingAbility::ofDevice();
    std::shared_ptr<platform::Button> contactsButton_;
    std::shared_ptr<platform::Button> friendsButton_;
    std::shared_ptr<platform::Button> smsButton_;
};

} // namespace tendril
