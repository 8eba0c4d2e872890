/*
 * Holds secrets in memory behind one mutex. They are loaded once from the file at construction and
 * written back in full, with owner-only permissions, after each change that alters the map. Log
 * messages name the file and the error but never a value.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace tendril::platform {

Keychain::Keychain(std::filesystem::path file) : file_(std::move(file)) {
    auto text = files::readFile(file_);
    // A missing or unreadable file gives an empty keychain without logging.
    if (!text) return;
    auto decoded = decodeKeyValueFile(*text);
    if (!decoded) {
        logError("keychain ", file_.string(), " is damaged (", decoded.error().message, "); starting empty");
        return;
    }
    entries_ = std::move(decoded).value();
}

std::optional<std::string> Keychain::secret(std::string_view key) const {
    std::lock_guard guard(lock_);
    auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

bool Keychain::setSecret(std::string_view key, std::optional<std::string> value) {
    std::lock_guard guard(lock_);
    if (value) {
        entries_.insert_or_assign(std::string(key), std::move(*value));
    } else if (auto found = entries_.find(key); found != entries_.end()) {
        entries_.erase(found);
    } else {
        // Removing a key that is not present writes nothing and counts as success.
        return true;
    }
    auto written =
        files::writeAtomically(file_, encodeKeyValueFile(entries_),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The map keeps the change even when writing fails.
    if (!written) logError("keychain not saved: ", written.error().message);
    return written.ok();
}

} // namespace tendril::platform
