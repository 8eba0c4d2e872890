#include "account/PhoneBook.h"

#include "net/CommonText.h"
#include "platform/foundation/Log.h"

#include <cstdio>

namespace tendril::common {

namespace {

// The contents of a JSON string: quotes, backslashes and control characters escaped.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
}

std::string displayName(const platform::Person& person) {
    std::string first = isEmptyString(person.firstName) ? std::string() : person.firstName;
    std::string last = isEmptyString(person.lastName) ? std::string() : person.lastName;
    if (!first.empty() && !last.empty()) return first + " " + last;
    if (first.empty() && !last.empty()) return last;
    return first;
}

} // namespace

std::optional<std::string> phoneBookText(const std::vector<platform::Person>& people) {
    std::string text;
    for (const auto& person : people) {
        std::string name = displayName(person);
        for (const auto& number : person.phoneNumbers) {
            text += text.empty() ? "[" : ",";
            text += R"({"name":")";
            appendEscaped(text, name);
            text += R"(","mobile":")";
            appendEscaped(text, number);
            text += R"("})";
        }
    }
    if (text.empty()) return std::nullopt;
    return text + "]";
}

std::optional<std::string> getAllContacts(const platform::AddressBook& book) {
    auto people = book.people();
    if (!people) {
        platform::logError("address book ", book.file().string(), ": ", people.error().message);
        return std::nullopt;
    }
    return phoneBookText(people.value());
}

} // namespace tendril::common

namespace tendril {

ServiceReply uploadPhoneBook(const std::optional<std::string>& phonebook) {
    return ServiceCall("URL_UPLOADPHONEBOOK").field("phonebook", phonebook.value_or("")).startSynchronous();
}

} // namespace tendril
