#pragma once

#include "net/ServiceCall.h"
#include "platform/device/AddressBook.h"

#include <optional>
#include <string>
#include <vector>

// The phone book the service matches against its members: one {"name","mobile"} object per
// phone number of every address-book person, as a JSON array text. The binding screens
// upload it after a number is verified; the contacts screens read it as well.
namespace tendril::common {

// The text for `people`, in their order and their numbers' stored order, or none when
// nobody has a phone number. Names: the first name, "first last" when both are given, the
// last name alone when only it is (blank names count as missing). Numbers are sent exactly
// as stored.
std::optional<std::string> phoneBookText(const std::vector<platform::Person>& people);

// Reads the address book and answers its phone-book text; none when it holds no phone
// number or cannot be read (the failure is logged).
std::optional<std::string> getAllContacts(const platform::AddressBook& book = platform::AddressBook::open());

} // namespace tendril::common

namespace tendril {

// `URL_UPLOADPHONEBOOK` with the phone-book text as "phonebook" (empty when there is none),
// synchronously: the caller shows the busy indicator and the failure alert.
ServiceReply uploadPhoneBook(const std::optional<std::string>& phonebook);

} // namespace tendril
