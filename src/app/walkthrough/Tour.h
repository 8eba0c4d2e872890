#pragma once

#include "platform/shell/Walkthrough.h"
#include "platform/ui/Geometry.h"

#include <string>

namespace tendril {

class TendrilAppDelegate;
class TendrilViewController;

// One run of the screenshot walkthrough, handed from tour to tour. Each subsystem's tour
// (walkthrough/<Subsystem>Tour.cpp) starts on the tab shell, signed in as the demo parent,
// photographs its screens under their names, and leaves the shell as it found it.
class Tour {
public:
    Tour(TendrilAppDelegate& app, platform::Walkthrough& walkthrough)
        : app_(app), walkthrough_(walkthrough) {}

    TendrilAppDelegate& app() { return app_; }
    platform::Walkthrough& walkthrough() { return walkthrough_; }

    // Lets posted work, animations and worker results settle, then writes NN-name.png.
    void capture(const std::string& name, double settleSeconds = 0.8);
    void settle(double seconds = 0.5) { walkthrough_.settle(seconds); }
    void tap(platform::Point at) { walkthrough_.tap(at); }

    // The root tab controller once signed in, else null.
    TendrilViewController* tabs();
    // Selects tab 1-5 and pops its stack to the root.
    void showTab(int tab);

    int failures() const { return failures_; }
    void fail(const std::string& what);

private:
    TendrilAppDelegate& app_;
    platform::Walkthrough& walkthrough_;
    int failures_ = 0;
};

} // namespace tendril
