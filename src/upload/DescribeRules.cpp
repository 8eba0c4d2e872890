#include "upload/DescribeRules.h"

#include "net/CommonText.h"

namespace tendril {

namespace {

// The longest prefix of whole characters that fits in `limit` GB 18030 bytes. Characters
// are counted one by one (the encoding has no state, so the lengths add up); a byte that
// does not start a UTF-8 character is a character of its own.
std::string_view prefixWithin(std::string_view text, int limit) {
    int used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        used += common::convertToInt(text.substr(at, length));
        if (used > limit) {
            break;
        }
        at += length;
    }
    return text.substr(0, at);
}

} // namespace

DescriptionCount countDescription(std::string_view text) {
    DescriptionCount count;
    const int bytes = common::convertToInt(text);
    const int left = maxDescriptionBytes - bytes;
    count.charactersLeft = left / 2;
    count.overLimit = left < -1;
    if (bytes > maxDescriptionBytes) {
        count.shortened = std::string(prefixWithin(text, maxDescriptionBytes));
    }
    return count;
}

bool placeAccepts(std::string_view text) { return common::convertToInt(text) <= maxPlaceBytes; }

double uploadQuality(const std::optional<std::string>& setting, NetworkKind network) {
    const std::string value = setting.value_or("");
    if (value == "0") {
        switch (network) {
        case NetworkKind::WiFi: return 1.0;
        case NetworkKind::Mobile: return 0.7;
        case NetworkKind::NotReachable: return 0.35;
        }
    }
    if (value == "1") {
        return 0.35;
    }
    if (value == "2") {
        return 0.7;
    }
    return 1.0;
}

std::string shootDateButtonText(std::string_view shootDate) {
    if (shootDate.size() < 10) {
        return "";
    }
    return std::string(shootDate.substr(0, 4)) + "年" + std::string(shootDate.substr(5, 2)) + "月" +
           std::string(shootDate.substr(8, 2)) + "日";
}

} // namespace tendril
