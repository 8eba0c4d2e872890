/*
 * Keeps one function-local application instance. setOrientation() posts a notification only on a
 * real change, and reset() restores the defaults without posting.
 */
#include "platform/ui/Application.h"

#include "platform/ui/NotificationCenter.h"

namespace tendril::platform {

Application& Application::shared() {
    static Application application;
    return application;
}

// The animated flag is ignored; the change is immediate.
void Application::setStatusBarHidden(bool hidden, bool) { statusBarHidden_ = hidden; }

void Application::setOrientation(DeviceOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    NotificationCenter::defaultCenter().post(deviceOrientationDidChangeNotification, this, orientation);
}

void Application::reset() {
    orientation_ = DeviceOrientation::Portrait;
    statusBarHidden_ = false;
    networkActivity_ = false;
}

} // namespace tendril::platform
