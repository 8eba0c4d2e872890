#pragma once

#include <string_view>
#include <vector>

namespace tendril {

// The characters (code points) of UTF-8 text, each as its bytes. A byte that does not
// start a valid sequence counts as one character of its own, so nothing is lost.
std::vector<std::string_view> splitCharacters(std::string_view text);

} // namespace tendril
