/*
 * Builds the invitation text and opens the system message composer only when the device is a phone
 * that can send text. The ability comes in as a plain value, so callers can pass one other than
 * the running device's.
 */
#include "social/InvitationSms.h"

#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Bundle.h"

namespace tendril {

std::string invitationText() {
    // The download address comes from the main bundle's string table and is followed by one space.
    return "我用“Tendril”手机客户端上传了很多宝宝照片，快来看看吧。iPhone和Android手机都可以使用，点击下载" +
           platform::Bundle::main().localizedString("DOWNLOAD_URL") + " ";
}

MessagingAbility MessagingAbility::ofDevice() {
    return {platform::DeviceInfo::current().isPhone(), platform::SystemSheets::shared().canSendText()};
}

InvitationSmsOutcome sendInvitationSms(std::vector<std::string> recipients, const MessagingAbility& device) {
    // Checked in this order, so a device that is not a phone gives NotAPhone even when it could
    // send text.
    if (!device.isPhone) return InvitationSmsOutcome::NotAPhone;
    if (!device.canSendText) return InvitationSmsOutcome::CannotSendText;
    platform::SystemSheets::shared().composeMessage(std::move(recipients), invitationText());
    return InvitationSmsOutcome::Composing;
}

} // namespace tendril
