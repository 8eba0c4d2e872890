#pragma once

#include "ServiceConfig.h"
#include "Sqlite.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace tendril::service {

// The state every endpoint works on. One database connection serves all calls; `mutex`
// serialises them (the API layer takes it around each handler), which keeps the
// cross-table rules (counters, messages, notices) consistent without finer locking.
struct ServiceContext {
    explicit ServiceContext(ServiceConfig settings);

    ServiceConfig config;
    std::filesystem::path fileFolder;
    Sqlite db;
    std::mutex mutex;
    // Verification codes by mobile number, kept only when config.exposeVerifyCodes is set.
    std::map<std::string, std::string> developmentCodes;

    // The base address picture URLs start with; set once the port is known.
    std::string publicBase;
    std::string fileUrl(std::string_view name) const;
    // The current time as "yyyy-MM-dd HH:mm:ss".
    std::string nowText() const;
};

} // namespace tendril::service
