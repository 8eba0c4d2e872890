#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

// Formats and parses dates with a Unicode date pattern in the device's time zone.
//
// Supported letters: y (year; "yy" two digits), M (month; MMM/MMMM English names),
// d, H, h, m, s, S (fraction), a (AM/PM), E (weekday names). Text between single quotes is
// literal ("''" is a quote); every other character, CJK included, is literal as well.
// Parsing is strict: every literal must match, fields must be in range and the whole text
// must be consumed, otherwise the answer is none.
class DateFormatter {
public:
    explicit DateFormatter(std::string_view pattern);

    std::string format(Date date) const;
    std::optional<Date> parse(std::string_view text) const;

private:
    struct Token {
        char field = 0; // 0 for a literal
        int count = 0;
        std::string literal;
    };
    std::vector<Token> tokens_;
};

} // namespace tendril::platform
