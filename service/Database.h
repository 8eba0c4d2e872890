#pragma once

#include "Connection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tendril::service {

// The service's connections to its database: the SQLite file in the data folder, or a
// PostgreSQL database that several service processes share. Each call leases one for its
// duration (the workers of the HTTP server each end up with a connection of their own),
// so reads run side by side and writes queue inside the database, not behind a lock of
// ours. Connections are opened on demand and kept; the schema is created or upgraded by
// the first.
class Database {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    explicit Database(Opener open);

    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Connection> connection);
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        Database* owner_;
        std::unique_ptr<Connection> connection_;
    };

    // A connection with no statement running and no transaction open. Thread-safe.
    Lease lease();

private:
    void giveBack(std::unique_ptr<Connection> connection);

    Opener open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

// `url` empty: the SQLite file `file`; else a postgresql:// URL.
Database::Opener databaseOpener(const std::string& url, const std::string& file);

} // namespace tendril::service
