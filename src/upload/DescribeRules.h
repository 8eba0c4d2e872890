#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// The rules of the describe screen that do not need the screen: the length limits of the
// description and the place (in GB 18030 bytes, so a Chinese character counts 2), the
// counter, the upload quality and the date button's text.

inline constexpr int maxDescriptionBytes = 280;
inline constexpr int maxPlaceBytes = 40;

// What a change of the description leads to: the text to put back in the view when it
// ran past 280 bytes (characters cut from the end until it fits), and the counter of
// Chinese characters left, (280 - n) / 2 rounded toward zero with n the byte count before
// cutting, red when 280 - n is below -1.
struct DescriptionCount {
    std::optional<std::string> shortened;
    int charactersLeft = maxDescriptionBytes / 2;
    bool overLimit = false;
};
DescriptionCount countDescription(std::string_view text);

// Whether the place may become `text`: under 41 bytes.
bool placeAccepts(std::string_view text);

// Reachability as common::checkNetwork answers it.
enum class NetworkKind { NotReachable = 0, Mobile = 1, WiFi = 2 };

// The JPEG quality of an upload for the baby's "photoquality" setting: "0" follows the
// network (Wi-Fi 1.0, mobile 0.7, none 0.35), "1" 0.35, "2" 0.7, anything else 1.0.
double uploadQuality(const std::optional<std::string>& setting, NetworkKind network);

// "2012年05月03日" from a shooting time "2012-05-03 14:20:00" (characters 0-3, 5-6, 8-9);
// "" for a text too short to hold a date.
std::string shootDateButtonText(std::string_view shootDate);

} // namespace tendril
