#pragma once

#include "platform/foundation/KeyValueFile.h"
#include "platform/foundation/Keychain.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::platform {

// The application's persistent key-value store. Every value is a string; a key never
// written reads as none, which is different from the empty string.
//
// Changes live in memory until synchronize() (or destruction) writes the whole file
// atomically. A damaged file is moved aside as "<file>.damaged", reported once in the log,
// and the store starts empty: the app signs in again instead of crashing.
//
// The key "password" is served from the keychain: callers read and write it here as
// before, but it never reaches the plain preferences file.
class UserDefaults {
public:
    UserDefaults(std::filesystem::path file, std::shared_ptr<Keychain> keychain);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The store of the current AppHome, made on first use.
    static UserDefaults& standard();
    // Drops the standard store (after saving it) so the next call re-reads the current
    // AppHome; for tests that switch homes.
    static void resetStandard();

    std::optional<std::string> stringForKey(std::string_view key) const;
    // None removes the key.
    void setString(std::string_view key, std::optional<std::string> value);
    void removeObjectForKey(std::string_view key);
    bool synchronize();

    // Set when the file on disk was damaged at load; the message names where it was moved.
    const std::optional<std::string>& loadProblem() const { return loadProblem_; }

private:
    static bool isSecret(std::string_view key);

    std::filesystem::path file_;
    std::shared_ptr<Keychain> keychain_;
    mutable std::mutex lock_;
    KeyValueMap values_;
    bool dirty_ = false;
    std::optional<std::string> loadProblem_;
};

} // namespace tendril::platform
