#pragma once

#include "platform/ui/Geometry.h"

#include <string>

namespace tendril {

// The root tab bar's fixed geometry: a 320 × 61 bar at the bottom of the screen, four
// 55 × 43 tabs and the larger 81 × 55 middle tab, and the message badge that widens with
// the count's digits.
namespace tabbar {

constexpr double barHeight = 61;
constexpr int tabCount = 5;
constexpr int messageTab = 4;
constexpr int backgroundTag = 99;

// Tab `tab` (1-5) in the bar's coordinates.
platform::Rect buttonFrame(int tab);
// "tab3.png" unselected, "tab_3.png" selected.
std::string buttonImage(int tab, bool selected);

struct Badge {
    platform::Rect frame; // in the bar
    std::string imageName;
};
// The badge for a count of at least 1: one digit, two digits, or three and more.
Badge badgeFor(long long count);

} // namespace tabbar
} // namespace tendril
