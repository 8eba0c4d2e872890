#include "platform/device/VCard.h"

#include <algorithm>
#include <cctype>

namespace tendril::platform {
namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// Physical lines joined into logical ones: a line starting with a space or tab continues
// the previous one (RFC folding), and a quoted-printable line ending in "=" continues too.
std::vector<std::string> unfold(std::string_view text) {
    std::vector<std::string> lines;
    bool softBreak = false;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (softBreak && !lines.empty()) {
            lines.back().pop_back(); // the "=" of the soft break
            lines.back().append(line);
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty()) {
            lines.back().append(line.substr(1));
        } else {
            lines.emplace_back(line);
        }
        const std::string& last = lines.back();
        auto colon = last.find(':');
        softBreak = colon != std::string::npos && !last.empty() && last.back() == '=' &&
                    upper(last.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
    }
    return lines;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string decodeQuotedPrintable(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            int high = hexValue(value[i + 1]), low = hexValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

std::string unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            out.push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

// Splits a structured value at unescaped ";".
std::vector<std::string> components(std::string_view value) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back().append(value.substr(i, 2));
            ++i;
        } else if (value[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back().push_back(value[i]);
        }
    }
    for (auto& part : parts) part = unescape(part);
    return parts;
}

std::string trimmed(std::string text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<Person> parseVCards(std::string_view text) {
    std::vector<Person> people;
    bool inCard = false;
    bool hasStructuredName = false;
    std::string formattedName;
    Person person;
    for (const auto& line : unfold(text)) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string head = upper(line.substr(0, colon));
        std::string_view value = std::string_view(line).substr(colon + 1);
        // "item1.TEL;TYPE=CELL" → name "TEL", parameters after the first ";".
        auto semicolon = head.find(';');
        std::string name = head.substr(0, semicolon);
        if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
        std::string parameters = semicolon == std::string::npos ? "" : head.substr(semicolon);
        std::string decoded = parameters.find("QUOTED-PRINTABLE") != std::string::npos
                                  ? decodeQuotedPrintable(value)
                                  : std::string(value);

        if (name == "BEGIN" && upper(trimmed(std::string(value))) == "VCARD") {
            inCard = true;
            hasStructuredName = false;
            formattedName.clear();
            person = Person{};
        } else if (!inCard) {
            continue;
        } else if (name == "END") {
            if (!hasStructuredName && !formattedName.empty()) person.firstName = formattedName;
            people.push_back(std::move(person));
            person = Person{};
            inCard = false;
        } else if (name == "N") {
            auto parts = components(decoded);
            person.lastName = trimmed(parts.size() > 0 ? parts[0] : "");
            person.firstName = trimmed(parts.size() > 1 ? parts[1] : "");
            hasStructuredName = !person.lastName.empty() || !person.firstName.empty();
        } else if (name == "FN") {
            formattedName = trimmed(unescape(decoded));
        } else if (name == "TEL") {
            std::string number = trimmed(unescape(decoded));
            // vCard 4 may write the number as a URI.
            if (upper(number.substr(0, 4)) == "TEL:") number = number.substr(4);
            if (!number.empty()) person.phoneNumbers.push_back(number);
        }
    }
    return people;
}

} // namespace tendril::platform
