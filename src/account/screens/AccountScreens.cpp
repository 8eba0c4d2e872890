/*
 * Registers one factory per account route with the screen registry. Each factory builds its view
 * controller from the route's fields, so other code opens these screens by route without naming
 * the controller classes.
 */
#include "account/screens/AccountScreens.h"

#include "account/screens/BindMobileViewController.h"
#include "account/screens/BindSuccessViewController.h"
#include "account/screens/LoginByQQViewController.h"
#include "account/screens/LoginViewController.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

void registerAccountScreens(ScreenRegistry& registry) {
    registry.add<LoginRoute>(
        [](const LoginRoute& route) { return std::make_shared<LoginViewController>(route.loginFlg); });
    // The QQ route's sign-in details pass straight through in the order openId, nickname, token,
    // avatar.
    registry.add<LoginByQQRoute>([](const LoginByQQRoute& route) {
        return std::make_shared<LoginByQQViewController>(route.openId, route.nickname, route.accessToken,
                                                         route.avatar);
    });
    registry.add<BindMobileRoute>([](const BindMobileRoute& route) {
        return std::make_shared<BindMobileViewController>(route.telNumber, route.status);
    });
    registry.add<BindSuccessRoute>(
        [](const BindSuccessRoute& route) { return std::make_shared<BindSuccessViewController>(route.mobile); });
}

} // namespace tendril
