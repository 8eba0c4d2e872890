#include "calendar/BabyAge.h"

#include "calendar/CivilDay.h"
#include "calendar/MonthArithmetic.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tendril::common {
namespace {

struct Age {
    enum class Kind { malformed, beforeBirth, firstHundredDays, full } kind = Kind::malformed;
    std::int64_t years = 0;
    std::int64_t months = 0;
    std::int64_t days = 0;
    std::int64_t totalDays = 0;
};

// Byte offset of the character at `index` in UTF-8 text, or none past the end.
std::optional<std::size_t> characterOffset(std::string_view text, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if ((static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) continue;
        if (seen++ == index) return offset;
    }
    return std::nullopt;
}

// Characters [first, first + count) read as a decimal integer the lenient way dates have
// always been read here: leading blanks and a sign allowed, reading stops at the first
// non-digit, and no digits at all reads 0.
int integerAt(std::string_view text, std::size_t first, std::size_t count) {
    std::size_t begin = *characterOffset(text, first);
    std::size_t end = characterOffset(text, first + count).value_or(text.size());
    std::string_view field = text.substr(begin, end - begin);
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

// The day of a date text: year from characters 0-3, month from 5-6, day from 8-9. None when
// the text is shorter than ten characters or the fields do not name a real day, since the
// arithmetic below is only meaningful for real ones.
std::optional<CivilDay> readDay(std::string_view text) {
    if (!characterOffset(text, 9)) return std::nullopt;
    CivilDay day{integerAt(text, 0, 4), integerAt(text, 5, 2), integerAt(text, 8, 2)};
    if (day.year < 1 || day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > daysOfMonth(day.year, day.month))
        return std::nullopt;
    return day;
}

Age ageOf(std::string_view birthText, std::string_view otherText) {
    auto birth = readDay(birthText);
    auto other = readDay(otherText);
    if (!birth || !other) return Age{Age::Kind::malformed};
    if (birth->key() > other->key()) return Age{Age::Kind::beforeBirth};
    Age age;
    age.totalDays = getDaysFromYear(static_cast<int>(birth->year), static_cast<int>(birth->month),
                                    static_cast<int>(birth->day), static_cast<int>(other->year),
                                    static_cast<int>(other->month), static_cast<int>(other->day)) +
                    1;
    if (hundredthDay(*birth).key() >= other->key()) {
        age.kind = Age::Kind::firstHundredDays;
        return age;
    }
    age.kind = Age::Kind::full;
    std::int64_t dd = other->day - birth->day;
    std::int64_t dm = other->month - birth->month;
    std::int64_t dy = other->year - birth->year;
    if (dd < 0) {
        dm -= 1;
        if (dm < 0) {
            dm += 12;
            dy -= 1;
        }
        CivilDay previous =
            other->month == 1 ? CivilDay{other->year - 1, 12, 1} : CivilDay{other->year, other->month - 1, 1};
        dd += daysOfMonth(previous.year, previous.month);
        // Borrowing a February shorter than the birth day (born on the 31st, seen on 1 March)
        // would leave a negative day count: the monthly anniversary fell on the 1st itself.
        dd = std::max<std::int64_t>(dd, 0);
    }
    if (dm < 0) {
        dm += 12;
        dy -= 1;
    }
    // Between the first and second birthday the age is told in months.
    age.years = dy == 1 ? 0 : dy;
    age.months = dy == 1 ? dm + 12 : dm;
    age.days = dd;
    return age;
}

// "2岁3个月5天": the parts of 1 or more, in order, without separators.
std::string ageParts(const Age& age) {
    std::string text;
    if (age.years >= 1) text += std::to_string(age.years) + "岁";
    if (age.months >= 1) text += std::to_string(age.months) + "个月";
    if (age.days >= 1) text += std::to_string(age.days) + "天";
    return text;
}

std::string notAnAge(const Age& age) {
    return age.kind == Age::Kind::malformed     ? "日期出错了"
           : age.kind == Age::Kind::beforeBirth ? "准妈妈"
                                                : "";
}

} // namespace

std::vector<std::string> dateTransFromDate(std::string_view birthDate, std::string_view date) {
    Age age = ageOf(birthDate, date);
    switch (age.kind) {
    case Age::Kind::malformed: return {std::string(ageMalformed)};
    case Age::Kind::beforeBirth: return {std::string(ageBeforeBirth)};
    case Age::Kind::firstHundredDays:
        return {std::string(ageFirstHundredDays), std::to_string(age.totalDays)};
    case Age::Kind::full: break;
    }
    return {std::to_string(age.years), std::to_string(age.months), std::to_string(age.days),
            std::to_string(age.totalDays)};
}

std::string dateTransformBirthDate(std::string_view birthDate, std::string_view shotDate) {
    Age age = ageOf(birthDate, shotDate);
    switch (age.kind) {
    case Age::Kind::firstHundredDays: return std::to_string(age.totalDays) + "天";
    case Age::Kind::full: return ageParts(age);
    default: return notAnAge(age);
    }
}

std::string babyAgeCountBirthDate(std::string_view birthDate, std::string_view nowDate) {
    Age age = ageOf(birthDate, nowDate);
    switch (age.kind) {
    case Age::Kind::firstHundredDays: return std::to_string(age.totalDays) + "天大了";
    case Age::Kind::full:
        if (age.years >= 1 && age.months == 0 && age.days == 0)
            return std::to_string(age.years) + "周岁生日快乐";
        return ageParts(age) + " (" + std::to_string(age.totalDays) + "天) 大了";
    default: return notAnAge(age);
    }
}

} // namespace tendril::common
