#pragma once

#include "model/StoreStack.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "shared/AppDelegate.h"
#include "shared/routes/AccountRoutes.h"
#include "shared/routes/AppRoutes.h"
#include "shared/routes/CalendarRoutes.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>

namespace tendril::testing {

// A screen that only says which screen would have opened: its view carries the screen's
// name as class name, so tests find it with ScreenTester::viewWithClass.
class MarkerScreen : public platform::ViewController {
public:
    explicit MarkerScreen(std::string name) : name_(std::move(name)) {}
    const char* className() const override { return name_.c_str(); }

protected:
    void loadView() override { setView(std::make_shared<MarkerView>(name_)); }

private:
    class MarkerView : public platform::View {
    public:
        explicit MarkerView(std::string name) : View({0, 0, 320, 480}), name_(std::move(name)) {}
        const char* className() const override { return name_.c_str(); }

    private:
        std::string name_;
    };
    std::string name_;
};

// The app around a screen under test: a fresh home folder (user defaults, keychain, local
// store), the string table pointed at `serviceBase`, and an application delegate whose
// registry opens markers for the root tabs, the sign-in and the baby-profile entry. A test
// registers real screens or markers for other routes with screens().add or markRoute.
class ScreenTestApp : public AppDelegate {
public:
    explicit ScreenTestApp(const std::string& serviceBase)
        : storeStack_(home_.path() / "Documents" / "Tendril.sqlite") {
        platform::AppHome::current().configure(home_.path());
        platform::UserDefaults::resetStandard();
        platform::Bundle::main().setString("SERVICE", serviceBase);
        markRoute<RootTabsRoute>("RootTabs");
        screens().add<LoginRoute>([](const LoginRoute& route) {
            return std::make_shared<MarkerScreen>("Login:" + route.loginFlg);
        });
        markRoute<BabyInfoRoute>("BabyInfo");
    }
    ~ScreenTestApp() override { platform::UserDefaults::resetStandard(); }

    StoreStack& storeStack() override { return storeStack_; }

    // Opens a marker screen named `name` for every `Route`.
    template <class Route> void markRoute(std::string name) {
        screens().add<Route>(
            [name = std::move(name)](const Route&) { return std::make_shared<MarkerScreen>(name); });
    }

    const std::filesystem::path& home() const { return home_.path(); }

private:
    TempFolder home_;
    StoreStack storeStack_;
    SharedScope scope_{*this};
};

} // namespace tendril::testing
