#pragma once

#include "model/StoreStack.h"
#include "net/HTTPRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/AppDelegate.h"

#include <memory>
#include <string>

namespace tendril {

class TendrilViewController;
class UsageAnalytics;

// The application object's delegate: runs the launch sequence (usage analytics, window
// and navigation stack, store-version check, first-launch guide), owns the object-store
// stack the local store works on, fills the screen registry, and saves the store when the
// application ends.
class TendrilAppDelegate : public AppDelegate,
                           private HTTPRequestDelegate,
                           private platform::AlertViewDelegate {
public:
    TendrilAppDelegate();
    ~TendrilAppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    platform::Window& window() { return *window_; }
    std::shared_ptr<platform::Window> windowShared() { return window_; }
    platform::NavigationController& naviController() { return *naviController_; }
    // The root tab controller once a sign-in presented it, else null.
    TendrilViewController* rootTabs() const;

    StoreStack& storeStack() override { return storeStack_; }
    // Drops every screen presented over the sign-in stack (the tab shell and what it shows)
    // and leaves a sign-in that waits for the user on that stack; the shell slides away.
    void returnToSignIn(platform::ViewController& from) override;
    void saveContext() { storeStack_.saveContext(); }
    std::filesystem::path applicationDocumentsDirectory() const;
    std::string appKey() const;

    // Working values of the store-version check.
    const std::string& version() const { return version_; }
    const std::string& currentVersion() const { return currentVersion_; }
    const std::string& releaseNotes() const { return releaseNotes_; }
    HTTPRequest* versionRequest() const { return versionRequest_.get(); }

private:
    void checkStoreVersion();
    void showGuide();
    void requestFinished(HTTPRequest& request) override;
    void requestFailed(HTTPRequest& request) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::NavigationController> naviController_;
    StoreStack storeStack_;
    std::unique_ptr<UsageAnalytics> analytics_;
    std::shared_ptr<HTTPRequest> versionRequest_;
    std::shared_ptr<platform::AlertView> versionAlert_;
    std::string version_;
    std::string currentVersion_;
    std::string releaseNotes_;
    SharedScope sharedScope_;
};

} // namespace tendril
