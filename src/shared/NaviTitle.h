#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// What every screen does with its navigation bar.
//
// setNaviTitle: a white 21-point Helvetica label, 200 × 44, centred, as the screen's title
// view. pressBack: pops the screen's stack with animation (nothing when it has none).
void setNaviTitle(platform::ViewController& screen, const std::string& text);
void pressBack(platform::ViewController& screen);

// The "返回" button the screens and the root tab controller put on the left of the bar:
// 50 × 31 at (5, 6), 13-point title on "btn01.png" ("btn01_h.png" while pressed), calling
// pressBack on `screen` (held weakly).
std::shared_ptr<platform::Button> makeBackButton(platform::ViewController& screen);

// A navigation bar that draws "bar_bg.png" over its whole frame instead of the plain tint.
class MyUINavigationBar : public platform::NavigationBar {
public:
    MyUINavigationBar();
    const char* className() const override { return "MyUINavigationBar"; }

    // For NavigationController's bar factory.
    static std::shared_ptr<platform::NavigationBar> make();
};

} // namespace tendril
