#pragma once

#include "platform/device/AddressBook.h"
#include "platform/device/VCard.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tendril {

namespace common {

// The phone-book text the service matches against its members: a JSON array with one
// {"name":"…","mobile":"…"} object per phone number of every person, in address-book order.
// The name is the first name, "first last" when both are given, or the last name alone;
// numbers go as stored. None when the book holds no phone number.
std::optional<std::string> getAllContacts(const std::vector<platform::Person>& people);
// The same for an address book (the phone's own by default); none when it holds no phone
// number or cannot be read (the failure is logged).
std::optional<std::string> getAllContacts(const platform::AddressBook& book = platform::AddressBook::open());

} // namespace common

// The phone's contacts, read once per launch on the worker pool instead of on the main
// thread each time the home page appears. The contacts matching takes the text from here.
//
// Any thread.
class PhoneContacts {
public:
    static PhoneContacts& shared();

    // Starts the one scan of this launch; later calls do nothing.
    void scanOnce();
    bool hasScanned() const;
    // The phone-book text of the scan, once it has finished; none before or without numbers.
    std::optional<std::string> phoneBook() const;
    // What the scan found wrong in the address book (cards left out or repaired); the scan
    // logs it once, and the cards around a broken one are still read.
    platform::VCardReport report() const;

private:
    mutable std::mutex lock_;
    bool started_ = false;
    bool finished_ = false;
    std::optional<std::string> phoneBook_;
    platform::VCardReport report_;
};

} // namespace tendril
