#pragma once

#include "net/ServiceCall.h"
#include "shared/PhoneContacts.h"

#include <optional>
#include <string>

// The phone-book text itself is `common::getAllContacts` (shared/PhoneContacts.h); the
// binding screens upload it after a number is verified.
namespace tendril {

// `URL_UPLOADPHONEBOOK` with the phone-book text as "phonebook" (empty when there is none),
// synchronously: the caller shows the busy indicator and the failure alert.
ServiceReply uploadPhoneBook(const std::optional<std::string>& phonebook);

} // namespace tendril
