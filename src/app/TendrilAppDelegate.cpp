/*
 * Runs the launch sequence and holds app-wide state. The constructor builds the window, store
 * stack and analytics, fills the screen registry and puts a sign-in screen at the bottom of the
 * navigation stack. applicationDidFinishLaunching then starts analytics and roots the window in
 * that stack. It next starts an asynchronous store-version lookup and, on a first launch, shows
 * the guide. A sign-in presents the tab shell modally over a screen of that stack; rootTabs finds
 * the shell and returnToSignIn tears it down. The lookup answers through requestFinished, which
 * may show an alert whose index-1 button opens the store page.
 */
#include "app/TendrilAppDelegate.h"

#include "app/ScreenCatalogue.h"
#include "app/StoreVersionCheck.h"
#include "app/TendrilViewController.h"
#include "app/UsageAnalytics.h"
#include "net/CommonNetwork.h"
#include "net/JsonParser.h"
#include "net/LoginState.h"
#include "net/Reachability.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shared/NaviTitle.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

using namespace tendril::platform;

namespace {
// The tag lets the guide's tap handler find the guide on the window again.
constexpr int guideTag = 101;
constexpr int guidePages = 5;

// Dismisses, without animation, everything `screen` and the screens it holds present,
// innermost first: a sign-in after an expired login presents a new shell from inside the
// old one's stack.
void dismissPresentedWithin(ViewController& screen) {
    // Visits stacked screens, then each tab's stack, then the screen's own modal; a modal is
    // dismissed only after everything it presents is gone.
    if (auto* navigation = dynamic_cast<NavigationController*>(&screen)) {
        for (const auto& child : navigation->viewControllers()) dismissPresentedWithin(*child);
    }
    if (auto* tabs = dynamic_cast<TendrilViewController*>(&screen)) {
        for (int tab = 1; tab <= TendrilViewController::tabCount; ++tab)
            dismissPresentedWithin(tabs->naviController(tab));
    }
    if (auto* presented = screen.modalViewController()) {
        dismissPresentedWithin(*presented);
        screen.dismissModalViewController(false);
    }
}

} // namespace

TendrilAppDelegate::TendrilAppDelegate()
    : window_(std::make_shared<Window>(Rect{0, 0, 320, 480})),
      storeStack_(StoreStack::applicationStoreFile()),
      analytics_(std::make_unique<UsageAnalytics>(AppHome::current().library() / "Analytics")),
      sharedScope_(*this) {
    registerAllScreens(screens());
    // The first screen is the sign-in route with an empty argument; returnToSignIn builds it with
    // "changeUser" instead.
    naviController_ =
        std::make_shared<NavigationController>(screens().make(LoginRoute{""}), &MyUINavigationBar::make);
}

TendrilAppDelegate::~TendrilAppDelegate() {
    // A lookup still running must not call back into a delegate that is gone.
    if (versionRequest_) versionRequest_->clearDelegatesAndCancel();
}

std::filesystem::path TendrilAppDelegate::applicationDocumentsDirectory() const {
    return AppHome::current().documents();
}

std::string TendrilAppDelegate::appKey() const { return Bundle::main().localizedString("ANALYTICS_KEY"); }

void TendrilAppDelegate::applicationDidFinishLaunching() {
    // Screens check the network before their calls; have the service's address by then.
    common::prepareNetworkCheck();
    analytics_->start(appKey(), "MQarto", Date::now().secondsSince1970);
    window_->setRootViewController(naviController_);
    checkStoreVersion();
    UserFlags flags;
    // The flag is set before the guide is shown, so the guide appears on one launch at most.
    if (!flags.firstLaunchGuideShown()) {
        flags.setFirstLaunchGuideShown();
        showGuide();
    }
    window_->makeKeyAndVisible();
}

void TendrilAppDelegate::returnToSignIn(ViewController&) {
    auto login = screens().make(LoginRoute{"changeUser"});
    // If the registry cannot make the sign-in screen, nothing is changed.
    if (!login) return;
    std::shared_ptr<ViewController> presenter;
    // Every screen with a modal has that modal emptied; presenter ends as the last such screen,
    // and only its modal is dismissed, with animation.
    for (const auto& screen : naviController_->viewControllers()) {
        auto* presented = screen->modalViewController();
        if (!presented) continue;
        dismissPresentedWithin(*presented);
        presenter = screen;
    }
    // The stack is replaced before the animated dismissal, so the shell slides away over the
    // waiting sign-in.
    naviController_->setViewControllers({login}, false);
    if (presenter) presenter->dismissModalViewController(true);
}

void TendrilAppDelegate::applicationWillTerminate() {
    saveContext();
    analytics_->recordTermination(Date::now().secondsSince1970);
}

void TendrilAppDelegate::applicationDidReceiveMemoryWarning() { logInfo("memory warning"); }

TendrilViewController* TendrilAppDelegate::rootTabs() const {
    // A sign-in presents the tabs over the sign-in stack's top screen; a later sign-in as
    // someone else pushes a new sign-in screen, which presents new tabs in turn.
    const auto& stack = naviController_->viewControllers();
    // The stack is searched from the top, so the tabs presented by the newest sign-in win.
    for (auto screen = stack.rbegin(); screen != stack.rend(); ++screen)
        if (auto* tabs = dynamic_cast<TendrilViewController*>((*screen)->modalViewController())) return tabs;
    return nullptr;
}

void TendrilAppDelegate::showGuide() {
    Rect bounds = window_->bounds();
    auto guide = std::make_shared<ScrollView>(bounds);
    guide->setBackgroundColor(Color::black());
    guide->setPagingEnabled(true);
    guide->setTag(guideTag);
    // The content is five window widths wide: 1600 points for a 320-point window.
    guide->setContentSize({bounds.width() * guidePages, bounds.height()});
    for (int i = 0; i < guidePages; ++i) {
        auto page = std::make_shared<ImageView>(Rect{bounds.width() * i, 0, bounds.width(), bounds.height()});
        page->setImageNamed("carousel" + std::to_string(i + 1) + ".png");
        if (i == guidePages - 1) {
            page->setUserInteractionEnabled(true);
            auto tap = std::make_shared<TapGestureRecognizer>();
            // A weak reference keeps the recognizer, which sits on a page inside the window, from
            // keeping the window alive.
            std::weak_ptr<Window> weakWindow = window_;
            tap->onAction = [weakWindow](GestureRecognizer&) {
                auto window = weakWindow.lock();
                if (!window) return;
                if (auto* shown = window->viewWithTag(guideTag)) shown->removeFromSuperview();
            };
            page->addGestureRecognizer(tap);
        }
        guide->addSubview(page);
    }
    window_->addSubview(guide);
}

void TendrilAppDelegate::checkStoreVersion() {
    // The lookup is skipped only when both Wi-Fi and the internet are unreachable.
    if (Reachability::reachabilityForLocalWiFi().currentReachabilityStatus() == NotReachable &&
        Reachability::reachabilityForInternetConnection().currentReachabilityStatus() == NotReachable)
        return;
    versionRequest_ = HTTPRequest::requestWithURL(Bundle::main().localizedString("APPSTORE_LOOKUP_URL"));
    versionRequest_->setRequestMethod("GET");
    versionRequest_->setTimeOutSeconds(150);
    versionRequest_->addRequestHeader("Content-Type", "application/json");
    // The request keeps this delegate; the destructor clears it and cancels.
    versionRequest_->setDelegate(this);
    versionRequest_->startAsynchronous();
}

void TendrilAppDelegate::requestFinished(HTTPRequest& request) {
    version_.clear();
    releaseNotes_.clear();
    JsonParser parser;
    JsonValue reply;
    // A response with no text leaves the reply empty, which means no results and no offer.
    if (auto text = request.responseString()) reply = parser.objectWithString(*text);
    // These working values follow the same last-wins rule as evaluateStoreVersion but are kept
    // even when no offer is made.
    for (const auto& result : reply["results"].items()) {
        version_ = result["version"].textOr("");
        releaseNotes_ = result["releaseNotes"].textOr("");
    }
    currentVersion_ = Bundle::main().bundleVersion();
    auto offer = evaluateStoreVersion(reply, currentVersion_);
    // No alert is shown unless the store's version number is greater.
    if (!offer) return;
    AlertViewDelegate* alertDelegate = this;
    versionAlert_ = std::make_shared<AlertView>(offer->title, offer->releaseNotes, alertDelegate, "以后",
                                                std::vector<std::string>{"升级"});
    versionAlert_->show();
}

// A failed lookup shows nothing.
void TendrilAppDelegate::requestFailed(HTTPRequest&) {}

void TendrilAppDelegate::alertViewClickedButtonAtIndex(AlertView& alert, int index) {
    // Clicks from any other alert are ignored; only index 1 opens the store page.
    if (&alert != versionAlert_.get()) return;
    if (index == 1) SystemSheets::shared().openURL(Bundle::main().localizedString("APPSTORE_PAGE_URL"));
}

} // namespace tendril
