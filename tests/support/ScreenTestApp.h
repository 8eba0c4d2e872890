#pragma once

#include "messages/AppDelegate.h"
#include "model/StoreStack.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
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
// screens above the subsystems are markers unless a test supplies its own.
class ScreenTestApp : public AppDelegate {
public:
    explicit ScreenTestApp(const std::string& serviceBase)
        : storeStack_(home_.path() / "Documents" / "Tendril.sqlite") {
        platform::AppHome::current().configure(home_.path());
        platform::UserDefaults::resetStandard();
        platform::Bundle::main().setString("SERVICE", serviceBase);
    }
    ~ScreenTestApp() override { platform::UserDefaults::resetStandard(); }

    StoreStack& storeStack() override { return storeStack_; }
    std::shared_ptr<platform::ViewController> makeRootTabController() override {
        return makeRootTabs ? makeRootTabs() : std::make_shared<MarkerScreen>("RootTabs");
    }
    std::shared_ptr<platform::ViewController> makeLoginController(const std::string& loginFlg) override {
        return makeLogin ? makeLogin(loginFlg) : std::make_shared<MarkerScreen>("Login:" + loginFlg);
    }
    std::shared_ptr<platform::ViewController> makeBabyInfoController() override {
        return makeBabyInfo ? makeBabyInfo() : std::make_shared<MarkerScreen>("BabyInfo");
    }

    std::function<std::shared_ptr<platform::ViewController>()> makeRootTabs;
    std::function<std::shared_ptr<platform::ViewController>(const std::string&)> makeLogin;
    std::function<std::shared_ptr<platform::ViewController>()> makeBabyInfo;

    const std::filesystem::path& home() const { return home_.path(); }

private:
    TempFolder home_;
    StoreStack storeStack_;
    SharedScope scope_{*this};
};

} // namespace tendril::testing
