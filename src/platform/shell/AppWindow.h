#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tendril::platform {

class Window;

// Start-up helpers for the application's main: show the window on the desktop, or, where
// there is no desktop, photograph the screens instead.

// True when a graphical desktop is present ($DISPLAY or $WAYLAND_DISPLAY).
bool desktopPresent();

// Opens the SDL window for `window` (320 × 480 points at 2x, or at TENDRIL_SCALE=1) and runs
// the main loop until the window is closed. Answers the process exit status; a window that
// cannot be opened is reported on standard error and answers 1.
int runInWindow(const std::shared_ptr<Window>& window, const std::string& title = "Tendril");

} // namespace tendril::platform
