/*
 * Turns a date pattern into a token list once, and then uses it both to format and to parse dates.
 * The constructor splits the pattern into runs of one repeated letter, stored as the field and its
 * count, and into literal text, with adjacent literals merged into one token. format() walks the
 * tokens over localTime's fields. parse() walks the same tokens along the text, fills a CivilTime,
 * resolves the 12-hour clock and AM/PM, checks the ranges and converts the result with
 * dateFromLocalTime. The tokens never change after construction.
 */
#include "platform/foundation/DateFormatter.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tendril::platform {
namespace {

constexpr std::array<std::string_view, 12> monthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> weekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// 'M' is listed here for MM and M; MMM and longer are matched as names before parse reaches this
// check.
bool isNumericField(char field) {
    return field == 'y' || field == 'd' || field == 'H' || field == 'h' || field == 'm' || field == 's' ||
           field == 'S' || (field == 'M');
}

// Zero-pads to at least `width` but never truncates: width 2 turns 7 into "07" and 2024 into
// "2024".
std::string padded(long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
    return buffer;
}

} // namespace

DateFormatter::DateFormatter(std::string_view pattern) {
    std::size_t i = 0;
    // A new literal token starts only when the last token is a field, so consecutive literal
    // characters and quoted runs merge into one token.
    auto appendLiteral = [this](std::string_view text) {
        if (tokens_.empty() || tokens_.back().field != 0) tokens_.push_back(Token{});
        tokens_.back().literal.append(text);
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        // A doubled quote is one literal quote. Otherwise the text up to the closing quote is
        // literal, and a doubled quote inside it also stands for one quote: "h 'o''clock'" gives
        // the literal " o'clock".
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                appendLiteral("'");
                i += 2;
                continue;
            }
            std::size_t end = i + 1;
            std::string quoted;
            while (end < pattern.size()) {
                if (pattern[end] == '\'') {
                    if (end + 1 < pattern.size() && pattern[end + 1] == '\'') {
                        quoted.push_back('\'');
                        end += 2;
                        continue;
                    }
                    break;
                }
                quoted.push_back(pattern[end++]);
            }
            appendLiteral(quoted);
            // With no closing quote, end equals the pattern size, so i goes one past it and the
            // loop ends.
            i = end + 1;
            continue;
        }
        // Any ASCII letter run becomes a field, known or not: "yyyy" becomes {'y', 4}.
        if (isPatternLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            tokens_.push_back(Token{c, static_cast<int>(end - i), {}});
            i = end;
            continue;
        }
        // Any other byte, including each byte of a multibyte character, is literal.
        appendLiteral(pattern.substr(i, 1));
        ++i;
    }
}

std::string DateFormatter::format(Date date) const {
    CivilTime time = localTime(date);
    std::string out;
    for (const auto& token : tokens_) {
        switch (token.field) {
        case 0: out += token.literal; break;
        case 'y':
            // "yy" gives the year modulo 100 in two digits (2024 gives "24"); any other count pads
            // the full year, so "y" gives "2024" and "yyyyy" gives "02024".
            out += token.count == 2 ? padded(time.year % 100, 2) : padded(time.year, token.count);
            break;
        case 'M':
            if (token.count >= 4)
                out += monthNames[time.month - 1];
            else if (token.count == 3)
                out += monthNames[time.month - 1].substr(0, 3);
            else
                out += padded(time.month, token.count);
            break;
        case 'd': out += padded(time.day, token.count); break;
        case 'H': out += padded(time.hour, token.count); break;
        // Hour 0 shows as 12, 13 as 1, and 12 stays 12.
        case 'h': out += padded(time.hour % 12 == 0 ? 12 : time.hour % 12, token.count); break;
        case 'm': out += padded(time.minute, token.count); break;
        case 's': out += padded(time.second, token.count); break;
        case 'S': {
            // The fraction is truncated to `count` digits: 0.4567 with SSS gives floor(456.7),
            // which is 456.
            long scaled = static_cast<long>(std::floor(time.fraction * std::pow(10.0, token.count)));
            out += padded(scaled, token.count);
            break;
        }
        case 'a': out += time.hour < 12 ? "AM" : "PM"; break;
        case 'E':
            out += token.count >= 4 ? weekdayNames[time.weekday] : weekdayNames[time.weekday].substr(0, 3);
            break;
        default: break; // letters we do not know print nothing rather than garbage
        }
    }
    return out;
}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    // Fields the pattern lacks keep CivilTime's defaults, so "HH:mm" parses to that time on
    // 1970-01-01.
    CivilTime time;
    std::optional<bool> afternoon;
    int hour12 = -1;
    std::size_t position = 0;
    for (std::size_t index = 0; index < tokens_.size(); ++index) {
        const Token& token = tokens_[index];
        if (token.field == 0) {
            // substr stops at the end of the text, so text that is too short fails the comparison.
            if (text.substr(position, token.literal.size()) != token.literal) return std::nullopt;
            position += token.literal.size();
            continue;
        }
        if (token.field == 'a') {
            // The marker is always two characters, in either all-upper or all-lower case.
            auto marker = text.substr(position, 2);
            if (marker == "AM" || marker == "am")
                afternoon = false;
            else if (marker == "PM" || marker == "pm")
                afternoon = true;
            else
                return std::nullopt;
            position += 2;
            continue;
        }
        // The first name, in calendar order, whose full form (count 4 or more) or three-letter
        // form matches at the position is consumed. A weekday is matched and skipped; it does not
        // affect the date.
        if (token.field == 'E' || (token.field == 'M' && token.count >= 3)) {
            bool matched = false;
            const auto& names = token.field == 'E'
                                    ? std::vector<std::string_view>(weekdayNames.begin(), weekdayNames.end())
                                    : std::vector<std::string_view>(monthNames.begin(), monthNames.end());
            for (std::size_t n = 0; n < names.size() && !matched; ++n) {
                std::string_view name = token.count >= 4 ? names[n] : names[n].substr(0, 3);
                if (text.substr(position, name.size()) == name) {
                    if (token.field == 'M') time.month = static_cast<int>(n) + 1;
                    position += name.size();
                    matched = true;
                }
            }
            if (!matched) return std::nullopt;
            continue;
        }
        if (!isNumericField(token.field)) return std::nullopt;
        // Adjacent numeric fields ("yyyyMMdd") take exactly their width; otherwise a field
        // takes as many digits as it may hold.
        bool nextIsNumeric = index + 1 < tokens_.size() && tokens_[index + 1].field != 0 &&
                             isNumericField(tokens_[index + 1].field);
        // A year reads up to 9 digits ("yy" reads 2), S reads up to its count, and the other
        // fields read up to 2. For "yyyyMMdd" on "20240315", y is followed by a numeric field so
        // it takes exactly 4 digits ("2024"), M takes 2 ("03"), and d, the last field, takes up to
        // 2 ("15").
        std::size_t maxDigits = token.field == 'y'   ? (token.count == 2 ? 2 : 9)
                                : token.field == 'S' ? token.count
                                                     : 2;
        if (nextIsNumeric) maxDigits = static_cast<std::size_t>(token.count);
        std::size_t start = position;
        long value = 0;
        while (position < text.size() && position - start < maxDigits && text[position] >= '0' &&
               text[position] <= '9')
            value = value * 10 + (text[position++] - '0');
        std::size_t digits = position - start;
        // A field must read at least one digit, and a field followed by another numeric field must
        // fill its exact width.
        if (digits == 0 || (nextIsNumeric && digits != static_cast<std::size_t>(token.count)))
            return std::nullopt;
        switch (token.field) {
        // Two-digit years land in 2000-2099: "24" gives 2024.
        case 'y': time.year = static_cast<int>(token.count == 2 ? 2000 + value : value); break;
        case 'M': time.month = static_cast<int>(value); break;
        case 'd': time.day = static_cast<int>(value); break;
        case 'H': time.hour = static_cast<int>(value); break;
        case 'h': hour12 = static_cast<int>(value); break;
        case 'm': time.minute = static_cast<int>(value); break;
        case 's': time.second = static_cast<int>(value); break;
        case 'S':
            // Divides by the number of digits actually read, so "5" read by SSS gives 0.5.
            time.fraction = static_cast<double>(value) / std::pow(10.0, static_cast<double>(digits));
            break;
        default: break;
        }
    }
    if (position != text.size()) return std::nullopt;
    // An h value must be 1-12. 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15; with no marker the
    // hour counts as AM. An H hour below 12 with a PM marker gains 12, so "03" with PM gives 15.
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        time.hour = hour12 % 12 + (afternoon.value_or(false) ? 12 : 0);
    } else if (afternoon && *afternoon && time.hour < 12) {
        time.hour += 12;
    }
    // The day is checked against daysInMonth, so Feb 29 passes only in leap years. Digits are
    // never negative, so only the upper bounds need checking.
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > daysInMonth(time.year, time.month) ||
        time.hour > 23 || time.minute > 59 || time.second > 59)
        return std::nullopt;
    return dateFromLocalTime(time);
}

} // namespace tendril::platform
