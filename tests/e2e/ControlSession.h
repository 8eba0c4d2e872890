#pragma once

#include "platform/ui/testing/ScreenTester.h"

#include <iosfwd>
#include <string>

namespace tendril {

class TendrilAppDelegate;

// Drives the running application with the testing API from a line protocol, so end-to-end
// tests can run several app processes (each with its own home) against one service.
//
// One command a line; the answer is any number of data lines starting with "| ", then one
// line "ok" or "error <why>". Time is virtual: it moves only with "advance".
//
//   advance SECONDS        run animations, delays, timers and posted work that fall due
//   tap TEXT               tap the visible view showing TEXT (button title, label, field text
//                          or placeholder)
//   tap-at X Y             tap a window point
//   type TEXT / return     type into the focused field / press return
//   tap-near ANCHOR TEXT   tap the visible view showing TEXT closest to the height of the one
//                          showing ANCHOR (a row's button by the row's name; ANCHOR has no space)
//   tap-row TEXT X         tap the row of the visible view showing TEXT at window x X (a
//                          picture-only button in that row)
//   tap-picture N          tap the Nth picture on screen (photo tile, avatar) in reading order
//   see TEXT               ok when a visible view shows TEXT
//   badge                  the count on the message tab's badge; an error when none shows
//   alert                  the alert or sheet on screen: title, message, buttons
//   answer TITLE           press that button of the alert or sheet
//   tab N                  select tab N (1-5) of the tab shell
//   back                   pop the top screen of the visible stack
//   drag DX DY             drag the visible list (or pages) by DX, DY points and let go
//   pull / scroll-end      pull the visible list down to refresh / drag it to its end
//   dump                   the view tree
//   shot FILE              the window as a PNG
//   quit                   end the application as the platform would
class ControlSession {
public:
    ControlSession(TendrilAppDelegate& app, platform::ScreenTester& tester) : app_(app), tester_(tester) {}

    // Runs one command, writing its answer. False after "quit".
    bool execute(const std::string& line, std::ostream& out);

private:
    TendrilAppDelegate& app_;
    platform::ScreenTester& tester_;
};

// Reads commands from `in` until "quit" or its end.
int runControlled(TendrilAppDelegate& app, platform::ScreenTester& tester, std::istream& in,
                  std::ostream& out);

} // namespace tendril
