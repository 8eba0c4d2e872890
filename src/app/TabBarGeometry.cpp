/*
 * Holds the tab bar's fixed layout: a frame for each tab number, the image name for each state,
 * and a message badge whose frame widens with the count's digits.
 */
#include "app/TabBarGeometry.h"

namespace tendril::tabbar {

platform::Rect buttonFrame(int tab) {
    switch (tab) {
    case 1: return {4, 16, 55, 43};
    case 2: return {60, 16, 55, 43};
    case 3: return {121, 4, 81, 55};
    case 4: return {206, 16, 55, 43};
    // Any number other than 1 to 4, tab 5 and out-of-range values included, gets the rightmost
    // frame.
    default: return {264, 16, 55, 43};
    }
}

std::string buttonImage(int tab, bool selected) {
    return (selected ? "tab_" : "tab") + std::to_string(tab) + ".png";
}

Badge badgeFor(long long count) {
    // A count of zero or below also gets the one-digit badge; 150 gets the three-digit one.
    if (count <= 9) return {{230, 4, 25, 23}, "Badge1w.png"};
    if (count <= 99) return {{225, 4, 34, 23}, "Badge2w.png"};
    return {{220, 4, 40, 23}, "Badge3w.png"};
}

} // namespace tendril::tabbar
