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

// What a read of a vCard text found wrong besides the people it read.
struct VCardReport {
    std::size_t skippedCards = 0;     // a card that never ended (left out)
    std::size_t repairedCards = 0;    // a card read with a broken line or text that was not UTF-8
    std::size_t strayLines = 0;       // text between cards
    std::size_t firstProblemLine = 0; // from 1; 0 when nothing was wrong

    std::size_t problems() const { return skippedCards + repairedCards + strayLines; }
};

// Reads the people of a vCard text (versions 2.1, 3.0 and 4.0): folded lines, the
// structured name "N" (family;given;...), "FN" when "N" gives no name, every "TEL", text
// escapes, and quoted-printable values (what phones export for non-Latin names) in the
// charset they name (UTF-8 when none). Cards without BEGIN/END pairs and unknown properties
// are skipped; names and numbers that are not valid text get U+FFFD for each bad byte, so
// every text read is UTF-8. `report`, when given, receives what was skipped or repaired.
std::vector<Person> parseVCards(std::string_view text, VCardReport* report = nullptr);

} // namespace tendril::platform
