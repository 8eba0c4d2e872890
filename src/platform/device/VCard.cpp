/*
 * Reads address-book people out of vCard text. unfold joins folded lines and quoted-printable soft
 * breaks into logical lines, each tagged with the physical line it starts on. parseVCards splits
 * each line into a property name, parameters and a value. It decodes quoted-printable values and,
 * for N, FN and TEL, their charset. It then fills one Person between BEGIN:VCARD and END. Problems
 * are counted into a VCardReport as they are met, and the smallest problem line number is kept.
 */
#include "platform/device/VCard.h"

#include "platform/foundation/Encoding.h"

#include <algorithm>
#include <cctype>

namespace tendril::platform {
namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// A logical line and the number (from 1) of the physical line it starts on.
struct Line {
    std::string text;
    std::size_t number = 0;
};

// Physical lines joined into logical ones: a line starting with a space or tab continues
// the previous one (RFC folding), and a quoted-printable line ending in "=" continues too.
std::vector<Line> unfold(std::string_view text) {
    std::vector<Line> lines;
    bool softBreak = false;
    std::size_t number = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a trailing newline the last piece is taken whole, so the loop always ends; a
        // text ending in a newline adds no empty line after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A soft break removes the "=" ending the previous line and joins the next physical line
        // to it as is, even when that line starts with a space.
        if (softBreak && !lines.empty()) {
            lines.back().text.pop_back(); // the "=" of the soft break
            lines.back().text.append(line);
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty()) {
            lines.back().text.append(line.substr(1));
        } else {
            lines.push_back({std::string(line), number});
        }
        const std::string& last = lines.back().text;
        auto colon = last.find(':');
        // A trailing "=" is a soft break only on a line whose head before the colon names
        // QUOTED-PRINTABLE; "NOTE:a=" does not continue.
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
        // "=4a" becomes the byte 4*16+10 = 74; an "=" not followed by two hex digits, including
        // one at the very end, is kept as written.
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
            // "\n" and "\N" become a line break; any other escaped character stands for itself, so
            // "\," gives ","; a lone trailing backslash is kept.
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
        // An escape pair is copied whole so "\;" does not split, and each part is unescaped only
        // after splitting. "Doe;Jane" gives {"Doe", "Jane"}; an empty value gives one empty part.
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

// Makes `value` UTF-8 text: decoded from the charset its parameters name (phones export
// GB2312 names), else kept as UTF-8 with every invalid byte replaced by U+FFFD. False when
// the value had to be repaired.
bool toUtf8(std::string& value, const std::string& parameters) {
    auto charset = parameters.find(";CHARSET=");
    if (charset != std::string::npos) {
        // parameters is the upper-cased head, so the label is upper-case; it runs to the next ";"
        // or to the end.
        std::string label = parameters.substr(charset + 9, parameters.find(';', charset + 1) - charset - 9);
        auto encoding = encodingFromIanaName(label);
        // A UTF-8 label, an unknown label or a failed decode falls through to the validity check
        // below.
        if (encoding && *encoding != TextEncoding::UTF8) {
            if (auto text = decodeText(value, *encoding)) {
                value = std::move(*text);
                return true;
            }
        }
    }
    if (isValidUtf8(value)) return true;
    std::string repaired;
    for (std::size_t i = 0; i < value.size();) {
        std::size_t length = 1;
        auto lead = static_cast<unsigned char>(value[i]);
        // The lead byte sets the expected sequence length; any other byte, such as a stray
        // continuation byte, is tried alone.
        if (lead >= 0xC0 && lead < 0xE0)
            length = 2;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3;
        else if (lead >= 0xF0 && lead < 0xF8)
            length = 4;
        std::string_view piece = std::string_view(value).substr(i, length);
        // A sequence that is cut short or invalid costs one U+FFFD and advances a single byte, so
        // the bytes after it are tried again as leads.
        if (piece.size() == length && isValidUtf8(piece)) {
            repaired.append(piece);
            i += length;
        } else {
            repaired.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    value = std::move(repaired);
    return false;
}

std::string trimmed(std::string text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<Person> parseVCards(std::string_view text, VCardReport* report) {
    VCardReport found;
    std::vector<Person> people;
    bool inCard = false;
    bool hasStructuredName = false;
    bool cardRepaired = false;
    std::size_t cardLine = 0;
    std::string formattedName;
    Person person;
    // Keeps the smallest line seen, since a skipped card reports its BEGIN line after later lines
    // have been read; 0 means none yet.
    auto problem = [&found](std::size_t line) {
        if (found.firstProblemLine == 0 || line < found.firstProblemLine) found.firstProblemLine = line;
    };
    for (const auto& [line, number] : unfold(text)) {
        auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (trimmed(line).empty()) continue;
            // Not a property: a broken line within a card, or stray text between cards.
            if (inCard) {
                cardRepaired = true;
            } else {
                ++found.strayLines;
            }
            problem(number);
            continue;
        }
        std::string head = upper(line.substr(0, colon));
        std::string_view value = std::string_view(line).substr(colon + 1);
        // "item1.TEL;TYPE=CELL" → name "TEL", parameters after the first ";".
        auto semicolon = head.find(';');
        std::string name = head.substr(0, semicolon);
        if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
        // The parameters keep their leading ";", which lets toUtf8 find ";CHARSET=" even when it
        // is the first parameter.
        std::string parameters = semicolon == std::string::npos ? "" : head.substr(semicolon);
        std::string decoded = parameters.find("QUOTED-PRINTABLE") != std::string::npos
                                  ? decodeQuotedPrintable(value)
                                  : std::string(value);
        // Only N, FN and TEL inside a card are converted; a repair marks the card and its line,
        // but the repaired text is still used.
        if (inCard && (name == "N" || name == "FN" || name == "TEL") && !toUtf8(decoded, parameters)) {
            cardRepaired = true;
            problem(number);
        }

        // BEGIN is matched ignoring case and surrounding spaces; a BEGIN for anything but VCARD
        // falls to the branches below.
        if (name == "BEGIN" && upper(trimmed(std::string(value))) == "VCARD") {
            if (inCard) {
                // The open card never ended: it is left out.
                ++found.skippedCards;
                problem(cardLine);
            }
            inCard = true;
            hasStructuredName = false;
            cardRepaired = false;
            cardLine = number;
            formattedName.clear();
            person = Person{};
        } else if (!inCard) {
            ++found.strayLines;
            problem(number);
        } else if (name == "END") {
            // FN fills the first name only when N gave neither part, checked at END so the order
            // of N and FN within a card does not matter.
            if (!hasStructuredName && !formattedName.empty()) person.firstName = formattedName;
            people.push_back(std::move(person));
            person = Person{};
            inCard = false;
            if (cardRepaired) ++found.repairedCards;
        } else if (name == "N") {
            auto parts = components(decoded);
            person.lastName = trimmed(parts.size() > 0 ? parts[0] : "");
            person.firstName = trimmed(parts.size() > 1 ? parts[1] : "");
            hasStructuredName = !person.lastName.empty() || !person.firstName.empty();
        } else if (name == "FN") {
            formattedName = trimmed(unescape(decoded));
        } else if (name == "TEL") {
            // "tel:+123" and "TEL:+123" both give "+123"; a number that is empty after trimming is
            // not added.
            std::string number = trimmed(unescape(decoded));
            // vCard 4 may write the number as a URI.
            if (upper(number.substr(0, 4)) == "TEL:") number = number.substr(4);
            if (!number.empty()) person.phoneNumbers.push_back(number);
        }
    }
    // A card still open when the text ends is dropped and counted as skipped.
    if (inCard) {
        ++found.skippedCards;
        problem(cardLine);
    }
    if (report) *report = found;
    return people;
}

} // namespace tendril::platform
