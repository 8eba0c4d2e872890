#pragma once

#include "shared/AppDelegate.h"
#include "shared/ScreenRegistry.h"

#include "platform/ui/NavigationController.h"

#include <memory>

namespace tendril {

// The screen the running application registered for `route`, or null (no application
// installed, or no screen registered for the route yet).
template <class Route> std::shared_ptr<platform::ViewController> makeScreen(const Route& route) {
    auto* delegate = AppDelegate::shared();
    return delegate ? delegate->screens().make(route) : nullptr;
}

// Pushes the screen for `route` onto `from`'s navigation stack. False, with nothing on
// screen changed, when there is no such screen or no stack.
template <class Route>
bool pushScreen(platform::ViewController& from, const Route& route, bool animated = true) {
    auto* navigation = from.navigationController();
    if (!navigation) return false;
    auto screen = makeScreen(route);
    if (!screen) return false;
    navigation->pushViewController(std::move(screen), animated);
    return true;
}

// Presents the screen for `route` modally over `from`; false when there is no such screen.
template <class Route>
bool presentScreen(platform::ViewController& from, const Route& route, bool animated = true) {
    auto screen = makeScreen(route);
    if (!screen) return false;
    from.presentModalViewController(std::move(screen), animated);
    return true;
}

} // namespace tendril
