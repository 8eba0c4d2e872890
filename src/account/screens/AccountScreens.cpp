#include "account/screens/AccountScreens.h"

#include "account/screens/LoginByQQViewController.h"
#include "account/screens/LoginViewController.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

void registerAccountScreens(ScreenRegistry& registry) {
    registry.add<LoginRoute>(
        [](const LoginRoute& route) { return std::make_shared<LoginViewController>(route.loginFlg); });
    registry.add<LoginByQQRoute>([](const LoginByQQRoute& route) {
        return std::make_shared<LoginByQQViewController>(route.openId, route.nickname, route.accessToken,
                                                         route.avatar);
    });
}

} // namespace tendril
