#pragma once

#include "Sqlite.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace tendril::service {

// The service's connections to its database file. Each call leases one for its duration
// (the workers of the HTTP server each end up with a connection of their own), so reads
// run side by side on their own snapshots and writes queue inside SQLite, not behind a
// lock of ours. Connections are opened on demand and kept; the schema is created or
// upgraded by the first.
class Database {
public:
    explicit Database(std::filesystem::path file);

    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Sqlite> connection);
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Sqlite& operator*() const { return *connection_; }
        Sqlite* operator->() const { return connection_.get(); }

    private:
        Database* owner_;
        std::unique_ptr<Sqlite> connection_;
    };

    // A connection with no statement running and no transaction open. Thread-safe.
    Lease lease();
    const std::filesystem::path& file() const { return file_; }

private:
    void giveBack(std::unique_ptr<Sqlite> connection);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Sqlite>> idle_;
};

} // namespace tendril::service
