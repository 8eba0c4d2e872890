/*
 * Builds and shows the shared alerts for failed service calls and for plain messages, and performs
 * the return to a new sign-in that dismissing an expired-login alert triggers.
 */
#include "shared/FailureAlert.h"

#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

using namespace tendril::platform;

void returnToNewSignIn(ViewController& screen) {
    auto* navigation = screen.navigationController();
    auto login = makeScreen(LoginRoute{"changeUser"});
    // Without a stack or a registered login screen, this only logs, and the screen stays where it
    // is.
    if (!navigation || !login) {
        logError("expired login: no navigation stack or sign-in screen to return to");
        return;
    }
    login->navigationItem().setHidesBackButton(true);
    navigation->pushViewController(login, false);
    // Checked with isViewLoaded first, so a view that was never loaded is not asked for just to be
    // removed.
    if (auto* view = screen.isViewLoaded() ? screen.view() : nullptr) view->removeFromSuperview();
}

void showFailureAlert(ViewController& screen, const ServiceReply& reply, bool checkNotFound) {
    FailureAlert failure = reply.failureAlert(checkNotFound);
    auto alert = std::make_shared<AlertView>(failure.title, failure.message, nullptr, failure.buttonTitle);
    // Tags are ints on the platform; every code the service sends fits.
    alert->setTag(static_cast<int>(failure.tag));
    if (failure.tag == loginExpiredCode) {
        // Held weakly because the alert can outlive the screen; if the screen is gone when the
        // alert closes, nothing happens.
        std::weak_ptr<ViewController> weakScreen = screen.shared_from_this();
        alert->onDismiss = [weakScreen](int) {
            if (auto strong = weakScreen.lock()) returnToNewSignIn(*strong);
        };
    }
    alert->show();
}

void showMessageAlert(const std::string& message) {
    auto alert = std::make_shared<AlertView>("", message, nullptr, "确定");
    alert->show();
}

} // namespace tendril
