/*
 * Keeps string preferences in memory behind a mutex. They are loaded from one file at construction
 * and written back in full by synchronize, or by the destructor when changes are unsaved. When a
 * keychain is present, secret keys bypass the map and the file and go to the keychain, which saves
 * each change itself. standard() builds one shared instance lazily from the current AppHome.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace tendril::platform {
namespace {

std::unique_ptr<UserDefaults>& standardSlot() {
    // The shared instance lives here until resetStandard destroys it, and its destructor then
    // saves any unsaved changes.
    static std::unique_ptr<UserDefaults> slot;
    return slot;
}

std::mutex& standardLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

UserDefaults::UserDefaults(std::filesystem::path file, std::shared_ptr<Keychain> keychain)
    : file_(std::move(file)), keychain_(std::move(keychain)) {
    auto text = files::readFile(file_);
    if (!text) return;
    auto decoded = decodeKeyValueFile(*text);
    if (decoded) {
        values_ = std::move(decoded).value();
        return;
    }
    // The damaged file is moved to the same path with .damaged appended. The result of the move is
    // ignored, and the store starts empty either way.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    (void)files::moveItem(file_, aside);
    loadProblem_ = "user defaults " + file_.string() + " were damaged (" + decoded.error().message +
                   "); moved to " + aside.string();
    logError(*loadProblem_);
}

UserDefaults::~UserDefaults() {
    // Saves only when there are unsaved changes; a failure here is only logged.
    if (dirty_) synchronize();
}

UserDefaults& UserDefaults::standard() {
    // Holding the lock makes the first construction happen once even when several threads call at
    // the same time.
    std::lock_guard guard(standardLock());
    auto& slot = standardSlot();
    if (!slot) {
        auto& home = AppHome::current();
        slot = std::make_unique<UserDefaults>(home.preferences() / "defaults",
                                              std::make_shared<Keychain>(home.library() / "Keychain"));
    }
    return *slot;
}

void UserDefaults::resetStandard() {
    std::lock_guard guard(standardLock());
    standardSlot().reset();
}

bool UserDefaults::isSecret(std::string_view key) { return key == "password"; }

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    // Without a keychain, password is kept in the plain map like any other key.
    if (isSecret(key) && keychain_) return keychain_->secret(key);
    std::lock_guard guard(lock_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void UserDefaults::setString(std::string_view key, std::optional<std::string> value) {
    if (isSecret(key) && keychain_) {
        keychain_->setSecret(key, std::move(value));
        return;
    }
    std::lock_guard guard(lock_);
    if (value) {
        values_.insert_or_assign(std::string(key), std::move(*value));
    } else if (auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    } else {
        // Removing an absent key leaves the store clean, so it causes no rewrite.
        return;
    }
    dirty_ = true;
}

void UserDefaults::removeObjectForKey(std::string_view key) { setString(key, std::nullopt); }

bool UserDefaults::synchronize() {
    std::string text;
    {
        std::lock_guard guard(lock_);
        text = encodeKeyValueFile(values_);
        // Cleared before the write, which runs outside the lock, so a change made during the write
        // marks the store dirty again. On failure it is set back so a later call retries.
        dirty_ = false;
    }
    auto written = files::writeAtomically(file_, text);
    if (!written) {
        logError("user defaults not saved: ", written.error().message);
        std::lock_guard guard(lock_);
        dirty_ = true;
    }
    return written.ok();
}

} // namespace tendril::platform
