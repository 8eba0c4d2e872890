#pragma once

#include <string>
#include <vector>

namespace tendril {

// The text message that invites someone to the product: the fixed invitation, then the
// download page's address from the string table (DOWNLOAD_URL) and one blank.
std::string invitationText();

// What the device can do for an invitation by text message.
struct MessagingAbility {
    bool isPhone = true;
    bool canSendText = true;

    // The running device's answers.
    static MessagingAbility ofDevice();
};

enum class InvitationSmsOutcome {
    NotAPhone,      // nothing happens on a device that is not a phone
    CannotSendText, // the screen tells "您的设备不支持短信发送功能"
    Composing,      // the message composer is open
};

// Opens the message composer with the invitation text addressed to `recipients` (none for
// a message the user addresses), when the device can send it. The composer closes itself
// when the user sends or cancels. Main thread.
InvitationSmsOutcome sendInvitationSms(std::vector<std::string> recipients,
                                       const MessagingAbility& device = MessagingAbility::ofDevice());

} // namespace tendril
