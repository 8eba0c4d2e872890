/*
 * Uploads the phone-book text in one blocking call; a missing book sends an empty field.
 */
#include "account/PhoneBook.h"

namespace tendril {

ServiceReply uploadPhoneBook(const std::optional<std::string>& phonebook) {
    return ServiceCall("URL_UPLOADPHONEBOOK").field("phonebook", phonebook.value_or("")).startSynchronous();
}

} // namespace tendril
