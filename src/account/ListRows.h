#pragma once

#include <string>

namespace tendril {

// The background picture of row `row` of a list of `count` rows drawn as one rounded
// group: "list_one.png" alone, else "list_first.png", "list_normal.png" ... "list_last.png".
inline std::string listRowImage(int row, int count) {
    if (count <= 1) return "list_one.png";
    if (row == 0) return "list_first.png";
    if (row == count - 1) return "list_last.png";
    return "list_normal.png";
}

} // namespace tendril
