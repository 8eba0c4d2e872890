/*
 * Carries one walkthrough run across its tours. Capture and settle go through to the platform
 * walkthrough, and every problem is logged and counted instead of stopping the run.
 */
#include "app/walkthrough/Tour.h"

#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "platform/foundation/Log.h"

namespace tendril {

void Tour::capture(const std::string& name, double settleSeconds) {
    walkthrough_.settle(settleSeconds);
    auto written = walkthrough_.capture(name);
    if (!written) fail(written.error().message);
}

void Tour::fail(const std::string& what) {
    platform::logError("walkthrough: ", what);
    ++failures_;
}

TendrilViewController* Tour::tabs() { return app_.rootTabs(); }

void Tour::showTab(int tab) {
    auto* shell = tabs();
    if (!shell) {
        fail("the tab shell is not on screen");
        return;
    }
    shell->selectTab(tab);
    // Popping to the root gives the next tour the tab's first screen.
    shell->naviController(tab).popToRootViewController(false);
    settle();
}

} // namespace tendril
