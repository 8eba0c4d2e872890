/*
 * Sends the credentials with the busy indicator but with no view blocked. A failure brings up its
 * alert, and then, success or not, a new family list is pushed if a navigation controller exists.
 */
#include "account/screens/FamilyLink.h"

#include "account/screens/BusyCall.h"
#include "account/screens/ManageUserViewController.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"

namespace tendril {

void linkFamilyAccount(platform::ViewController& from, const std::string& username,
                       const std::string& password) {
    ServiceReply reply = callWhileBusy(
        ServiceCall("URL_ADDFAMILYUSER").field("username", username).field("password", password));
    if (!reply.succeeded()) showFailureAlert(from, reply);
    if (auto* navigation = from.navigationController())
        navigation->pushViewController(std::make_shared<ManageUserViewController>(), true);
}

} // namespace tendril
