#include "account/screens/AccountScreens.h"

#include "account/screens/LoginViewController.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

void registerAccountScreens(ScreenRegistry& registry) {
    registry.add<LoginRoute>(
        [](const LoginRoute& route) { return std::make_shared<LoginViewController>(route.loginFlg); });
}

} // namespace tendril
