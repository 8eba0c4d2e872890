#pragma once

#include "Database.h"
#include "ServiceConfig.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::service {

// Verification codes by mobile number, kept only when config.exposeVerifyCodes is set.
// Thread-safe.
class DevelopmentCodes {
public:
    void remember(const std::string& mobile, const std::string& code);
    void forget(const std::string& mobile);
    std::optional<std::string> find(const std::string& mobile) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> codes_;
};

// The state every call works on. Calls run concurrently: each leases its own database
// connection (Database), and everything else here is either set before the server starts
// or guards itself.
struct ServiceContext {
    explicit ServiceContext(ServiceConfig settings);

    ServiceConfig config;
    std::filesystem::path fileFolder;
    Database database;
    DevelopmentCodes developmentCodes;
    // A hash of a random password, checked when a sign-in names no account or a locked
    // one, so those answers take as long as a wrong password. Made on first use.
    const std::string& decoyHash();
    // Stored password hashes checked since start (the decoy not counted): what an attacker
    // guessing passwords actually got tried, for monitoring and tests.
    std::atomic<std::int64_t> passwordChecks{0};

private:
    std::once_flag decoyMade_;
    std::string decoyHash_;

public:
    // The base address picture URLs start with; set once the port is known.
    std::string publicBase;
    std::string fileUrl(std::string_view name) const;
    // The current time as "yyyy-MM-dd HH:mm:ss".
    std::string nowText() const;
};

} // namespace tendril::service
