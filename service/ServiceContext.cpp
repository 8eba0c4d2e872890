/*
 * Implements the shared service state: a locked map of development codes, a constructor that
 * prepares the data folder and opens the database, a decoy hash made once on demand, and helpers
 * for picture URLs and the current time.
 */
#include "ServiceContext.h"

#include "CalendarText.h"

namespace tendril::service {

namespace {
std::filesystem::path prepared(const std::filesystem::path& folder) {
    // This runs in fileFolder's initialiser, which comes before database in declaration order, so
    // the folder exists before the SQLite file inside it is opened.
    std::filesystem::create_directories(folder / "files");
    return folder;
}
} // namespace

void DevelopmentCodes::remember(const std::string& mobile, const std::string& code) {
    std::lock_guard lock(mutex_);
    codes_[mobile] = code;
}

void DevelopmentCodes::forget(const std::string& mobile) {
    std::lock_guard lock(mutex_);
    codes_.erase(mobile);
}

std::optional<std::string> DevelopmentCodes::find(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    auto found = codes_.find(mobile);
    if (found == codes_.end()) return std::nullopt;
    return found->second;
}

ServiceContext::ServiceContext(ServiceConfig settings)
    : config(std::move(settings)), fileFolder(prepared(config.dataFolder) / "files"),
      database(databaseOpener(config.databaseUrl, (config.dataFolder / "tendril-service.sqlite").string())) {}

const std::string& ServiceContext::decoyHash() {
    // call_once makes concurrent first callers wait for a single hash instead of each computing
    // one. The password is a fresh random token.
    std::call_once(decoyMade_, [this] { decoyHash_ = hashPassword(newToken(), config.hashStrength); });
    return decoyHash_;
}

std::string ServiceContext::fileUrl(std::string_view name) const {
    // An empty name gives an empty URL rather than the bare files address.
    if (name.empty()) return {};
    return publicBase + "/files/" + std::string(name);
}

std::string ServiceContext::nowText() const { return formatDateTime(platform::Date::now()); }

} // namespace tendril::service
