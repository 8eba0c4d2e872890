/*
 * Reads and clears the account keys in the user defaults. signOut clears the session and
 * credentials and then synchronises. The forgetting variant clears the account description first
 * and then calls signOut, so one synchronise writes every change. hasSession needs both sid and
 * userid to be non-empty.
 */
#include "net/LoginState.h"

#include "net/CommonText.h"

#include <charconv>

namespace tendril {

int LoginState::status() const {
    auto text = read("status");
    if (!text) return 0;
    int value = 0;
    const char* begin = text->data();
    // The integer value of a text: leading digits count, anything else reads as 0.
    std::from_chars(begin, begin + text->size(), value);
    return value;
}

bool LoginState::hasSession() const {
    return !common::isEmptyString(sid()) && !common::isEmptyString(userid());
}

void LoginState::signOut() {
    setSid(std::nullopt);
    setUserid(std::nullopt);
    setUsername(std::nullopt);
    setPassword(std::nullopt);
    synchronize();
}

// This sets status to none, so status() then reads 0.
void LoginState::signOutAndForgetAccount() {
    for (const char* key : {"babyid", "email", "photo", "firstLogin", "albumEncryption", "mobile", "status"})
        write(key, std::nullopt);
    signOut();
}

} // namespace tendril
