#pragma once

#include "platform/foundation/KeyValueFile.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::platform {

// Secrets kept apart from user defaults: one file readable by its owner only (mode 0600),
// rewritten atomically on every change. Values are never logged.
class Keychain {
public:
    explicit Keychain(std::filesystem::path file);

    std::optional<std::string> secret(std::string_view key) const;
    // Stores the secret; none removes it. Answers false when the file could not be written
    // (the value is still kept for this run).
    bool setSecret(std::string_view key, std::optional<std::string> value);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    mutable std::mutex lock_;
    KeyValueMap entries_;
};

} // namespace tendril::platform
