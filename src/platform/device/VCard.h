#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

// One person of the address book, with the phone numbers as stored, in stored order.
struct Person {
    std::string firstName;
    std::string lastName;
    std::vector<std::string> phoneNumbers;
};

// Reads the people of a vCard text (versions 2.1, 3.0 and 4.0): folded lines, the
// structured name "N" (family;given;...), "FN" when "N" gives no name, every "TEL", text
// escapes, and quoted-printable values (what phones export for non-Latin names, charset
// UTF-8 assumed). Cards without BEGIN/END pairs and unknown properties are skipped.
std::vector<Person> parseVCards(std::string_view text);

} // namespace tendril::platform
