/*
 * Tests the app's launch in a fresh home against a loopback server that answers the store lookup
 * and the service. It covers the first-launch guide, the version offer, an offline launch, the
 * early host lookup and the alerts of a failed automatic sign-in. launch() creates the delegate,
 * finishes launching and advances the run loop half a second. waitForLookup waits in real time for
 * the delegate's version request to complete.
 */
#include "app/TendrilAppDelegate.h"
#include "net/Reachability.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HostAddressCache.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "support/LoopbackServer.h"
#include "support/ScriptedResolver.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace tendril;
using namespace tendril::platform;
using tendril::testing::LoopbackServer;
using tendril::testing::RecordedRequest;
using tendril::testing::ScriptedResolver;
using tendril::testing::TempFolder;

namespace {

// A launch in a fresh home against a scripted service and application store.
class AppDelegateTest : public ::testing::Test {
protected:
    // The offline flag is cleared, and the home, defaults, run loop and SERVICE address are set
    // with the server started, all before any delegate exists.
    AppDelegateTest() {
        unsetenv("TENDRIL_OFFLINE");
        AppHome::current().configure(home.path());
        UserDefaults::resetStandard();
        RunLoop::main().adoptCurrentThread();
        server.start();
        Bundle::main().setString("SERVICE", server.url(""));
    }
    // Queued alerts and the defaults are cleared so the next test starts without them.
    ~AppDelegateTest() override {
        AlertQueue::shared().clear();
        UserDefaults::resetStandard();
    }

    void storeAnswers(const std::string& json) {
        // The store names its charset; without one the reply text would be read as Latin-1.
        server.route("GET", "/appstore/lookup", [json](const RecordedRequest&, httplib::Response& response) {
            response.set_content(json, "text/javascript; charset=utf-8");
        });
    }
    // Each call makes a fresh delegate, so one test can launch several times in the same home.
    std::unique_ptr<TendrilAppDelegate> launch() {
        auto app = std::make_unique<TendrilAppDelegate>();
        app->applicationDidFinishLaunching();
        RunLoop::main().advance(0.5);
        return app;
    }
    // A tap is a touch began and a touch ended at the same window point, followed by half a second
    // of loop time.
    static void tap(Window& window, Point at) {
        window.touchBegan(at);
        window.touchEnded(at);
        RunLoop::main().advance(0.5);
    }
    // Waits (in real time) for the version lookup, which runs on the request queue.
    void waitForLookup(TendrilAppDelegate& app) {
        // Done once the server has seen a request and the delegate's versionRequest exists and is
        // complete. The extra 0.1 seconds lets the result be handled on the loop.
        RunLoop::main().runUntil(
            [&] {
                return server.requestCount() > 0 && app.versionRequest() &&
                       app.versionRequest()->isComplete();
            },
            RunLoopMode::Default, 10);
        RunLoop::main().advance(0.1);
    }

    TempFolder home;
    VirtualClockScope clock;
    LoopbackServer server;
};

// The guide is the view tagged 101, a paging scroll view of five pages 320 wide. Its last page,
// carousel5.png, sits at x 1280, and first_flg is already false during the first launch.
TEST_F(AppDelegateTest, GuideShowsOnceAndOnlyItsLastPageClosesIt) {
    storeAnswers(R"({"results":[]})");
    auto first = launch();
    auto* guide = dynamic_cast<ScrollView*>(first->window().viewWithTag(101));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isPagingEnabled());
    EXPECT_EQ(guide->contentSize().width, 5 * 320);
    ASSERT_EQ(guide->subviews().size(), 5u);
    auto* lastPage = dynamic_cast<ImageView*>(guide->subviews()[4].get());
    ASSERT_NE(lastPage, nullptr);
    EXPECT_EQ(lastPage->imageName(), "carousel5.png");
    EXPECT_EQ(lastPage->frame().x(), 4 * 320);
    EXPECT_EQ(UserDefaults::standard().stringForKey("first_flg"), "false");

    // A tap on the first page leaves the guide up, while a tap after scrolling to offset 1280
    // removes it.
    tap(first->window(), {160, 240});
    EXPECT_NE(first->window().viewWithTag(101), nullptr) << "the first page does not close the guide";
    guide->setContentOffset({4 * 320, 0});
    tap(first->window(), {160, 240});
    EXPECT_EQ(first->window().viewWithTag(101), nullptr);
    first.reset();

    // The second launch in the same home finds first_flg false and shows no guide.
    auto second = launch();
    EXPECT_EQ(second->window().viewWithTag(101), nullptr) << "a second launch shows no guide";
}

// Without WiFi or internet reachability the check stops without a request, so the test is skipped.
TEST_F(AppDelegateTest, StoreVersionCheckOffersOnlyAGreaterNumber) {
    if (Reachability::reachabilityForLocalWiFi().currentReachabilityStatus() == NotReachable &&
        Reachability::reachabilityForInternetConnection().currentReachabilityStatus() == NotReachable)
        GTEST_SKIP() << "no network here: the check stops silently by design";
    // first_flg is set to false, as after a first launch, so no guide is shown.
    UserDefaults::standard().setString("first_flg", "false");
    struct Case {
        const char* answer;
        std::optional<std::string> title;
    };
    // The bundle's version is 1.0.0, read as 100.
    const Case cases[] = {
        {R"({"results":[{"version":"2.0.1","releaseNotes":"更快了"}]})", "201"},
        {R"({"results":[{"version":"9.9","releaseNotes":"x"}]})", std::nullopt}, // 99 < 100
        {R"({"results":[{"version":"1.0.1"},{"version":"1.0.0"}]})", std::nullopt},
        {"not json", std::nullopt},
    };
    // Each case gets a fresh launch against a new store answer. Version 2.0.1 reads as 201, above
    // the bundle's 100, so it is offered with that number as the alert's title. Version 9.9 reads
    // as 99 and is not offered. Two results give no offer even though 1.0.1 would read as 101, and
    // text that is not JSON gives none either.
    for (const auto& [answer, title] : cases) {
        storeAnswers(answer);
        auto app = launch();
        waitForLookup(*app);
        auto* alert = dynamic_cast<AlertView*>(AlertQueue::shared().visible());
        ASSERT_EQ(alert != nullptr, title.has_value()) << answer;
        if (alert) {
            EXPECT_EQ(alert->title(), *title);
            EXPECT_EQ(alert->message(), "更快了");
            EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"以后", "升级"}));
            SystemSheets::shared().clearRecords();
            // Pressing button 1 must open exactly one system sheet, whose address is the bundle's
            // APPSTORE_PAGE_URL.
            alert->pressButton(1);
            auto opened = SystemSheets::shared().records();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].request.address, Bundle::main().localizedString("APPSTORE_PAGE_URL"));
        }
        AlertQueue::shared().clear();
    }
    // Requests add up over all the cases. The first recorded lookup must be a GET that named
    // application/json as its Content-Type.
    auto lookups = server.requests();
    ASSERT_FALSE(lookups.empty());
    EXPECT_EQ(lookups[0].method, "GET");
    EXPECT_EQ(lookups[0].header("Content-Type"), "application/json");
}

// With TENDRIL_OFFLINE set to 1, the launch creates no version request and the server receives
// nothing.
TEST_F(AppDelegateTest, OfflineLaunchMakesNoLookup) {
    setenv("TENDRIL_OFFLINE", "1", 1);
    UserDefaults::standard().setString("first_flg", "false");
    auto app = launch();
    EXPECT_EQ(app->versionRequest(), nullptr);
    unsetenv("TENDRIL_OFFLINE");
    EXPECT_EQ(server.requestCount(), 0u);
}

// The first screen's network check must find the service's host already looked up.
TEST_F(AppDelegateTest, LaunchStartsLookingUpTheServiceHost) {
    // The scripted resolver is installed for this test's scope, and a fresh bundle names both
    // SERVICE and SERVICE_HOST. After launch the address cache must go idle within five seconds,
    // having asked for exactly that one host.
    storeAnswers(R"({"results":[]})");
    UserDefaults::standard().setString("first_flg", "false");
    ScriptedResolver names;
    HostResolverScope resolverScope(names.resolver());
    BundleScope bundle;
    bundle.bundle().setString("SERVICE", server.url(""));
    bundle.bundle().setString("SERVICE_HOST", "tendril-service.test");
    auto app = launch();
    ASSERT_TRUE(HostAddressCache::shared().waitUntilIdle(5));
    EXPECT_EQ(names.asked(), std::vector<std::string>{"tendril-service.test"});
    // The version lookup is awaited as well, so it has completed before the test ends.
    waitForLookup(*app);
}

// Stored credentials and a service that is not running: the automatic sign-in fails after
// the launch has put the window on screen, so its alert shows, and so does the next one
// when the person presses 登录 again.
TEST_F(AppDelegateTest, FailedSignInAtLaunchShowsItsAlertAndTheNextOne) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("first_flg", "false");
    defaults.setString("username", "xiaomei_mama");
    defaults.setString("password", "tendril123");
    server.stop();
    // The delegate is launched without launch()'s half second, so the window and the alert queue
    // can be checked before the loop runs.
    auto app = std::make_unique<TendrilAppDelegate>();
    app->applicationDidFinishLaunching();
    EXPECT_TRUE(app->window().isKeyWindow());
    EXPECT_EQ(AlertQueue::shared().size(), 0u) << "the sign-in waits until the window is on screen";
    // Half a second later the failure alert must be visible in the app's own window with the
    // ERR_FAILED text, and pressing its button empties the queue.
    RunLoop::main().advance(0.5);

    auto* alert = dynamic_cast<AlertView*>(AlertQueue::shared().visible());
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isOnScreen());
    EXPECT_EQ(alert->window(), &app->window());
    EXPECT_EQ(alert->message(), Bundle::main().localizedString("ERR_FAILED"));
    alert->pressButton(0);
    EXPECT_EQ(AlertQueue::shared().size(), 0u);
    alert = nullptr;

    // 登录 again: the next failure shows too.
    View* login = nullptr;
    // Walks the whole view tree for a Button whose normal title is 登录. If several match, the last
    // one visited is kept.
    std::function<void(View&)> find = [&](View& view) {
        auto* button = dynamic_cast<Button*>(&view);
        if (button && button->titleForState(ControlState::Normal) == "登录") login = button;
        for (auto& child : view.subviews()) find(*child);
    };
    find(app->window());
    ASSERT_NE(login, nullptr);
    // The button's centre is converted to window coordinates with a null target, so the tap lands
    // on it. The next alert is checked after tap's half second.
    tap(app->window(), login->convertPointTo({login->bounds().midX(), login->bounds().midY()}, nullptr));
    auto* next = dynamic_cast<AlertView*>(AlertQueue::shared().visible());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isOnScreen());
}

} // namespace
