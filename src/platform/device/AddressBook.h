#pragma once

#include "platform/device/VCard.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <vector>

namespace tendril::platform {

// The phone's address book, standing in as a vCard file. The file is read whenever the
// book is opened, so edits show up at the next look-up, as on a phone.
//
// Where the file is: TENDRIL_CONTACTS if set, else "Contacts.vcf" in the app home.
class AddressBook {
public:
    explicit AddressBook(std::filesystem::path file);
    static std::filesystem::path defaultFile();

    // Opens the default book.
    static AddressBook open() { return AddressBook(defaultFile()); }

    // The people in file order. A missing file is an empty book; an unreadable one fails.
    Result<std::vector<Person>> people() const;

    // The people and what the read found wrong in the file (cards left out or repaired).
    struct Contents {
        std::vector<Person> people;
        VCardReport report;
    };
    Result<Contents> read() const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace tendril::platform
