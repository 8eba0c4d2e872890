/*
 * Finishes a QQ sign-in the service accepted. It copies each login field of the answer into one
 * LoginState and writes them out with synchronize(). It then picks the next screen from
 * "firstLogin" and removes the current screen's view.
 */
#include "account/screens/QQSignInCompletion.h"

#include "net/LoginState.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AppRoutes.h"
#include "shared/routes/CalendarRoutes.h"

namespace tendril {

void completeQQSignIn(platform::ViewController& screen, const JsonValue& answer,
                      const std::optional<std::string>& password) {
    // Holds the screen while the next screen opens and the screen's own view is removed.
    auto keepAlive = screen.shared_from_this();
    LoginState state;
    state.setSid(answer["sid"].text());
    state.setUsername(answer["username"].text());
    state.setPassword(password ? password : answer["password"].text());
    state.setUserid(answer["userid"].text());
    state.setEmail(answer["email"].text());
    state.setPhoto(answer["photo"].text());
    state.setBabyid(answer["babyid"].text());
    state.setFirstLogin(answer["firstLogin"].text());
    state.setAlbumEncryption(answer["albumEncryption"].text());
    state.synchronize();

    // Only the string "true" counts as a first login; any other value or type presents the tabs.
    if (answer["firstLogin"].isString() && answer["firstLogin"].textView() == "true")
        pushScreen(screen, BabyInfoRoute{});
    else
        presentScreen(screen, RootTabsRoute{}, false);
    screen.view()->removeFromSuperview();
}

} // namespace tendril
