/*
 * Keeps a pool of idle connections. The constructor opens the first one and creates the schema on
 * it. lease hands out an idle connection, or opens a new one if none is idle. The Lease destructor
 * sends the connection back through giveBack, which ends the call on it before pooling it again.
 * The mutex guards only the idle list.
 */
#include "Database.h"

#include "PostgresConnection.h"
#include "Schema.h"
#include "SqliteConnection.h"

namespace tendril::service {

Database::Database(Opener open) : open_(std::move(open)) {
    auto first = open_();
    createSchema(*first);
    idle_.push_back(std::move(first));
}

Database::Lease::Lease(Database& owner, std::unique_ptr<Connection> connection)
    : owner_(&owner), connection_(std::move(connection)) {}

Database::Lease::~Lease() {
    // A moved-from Lease holds a null connection, so it gives nothing back.
    if (connection_) owner_->giveBack(std::move(connection_));
}

Database::Lease Database::lease() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // The open runs outside the lock, so a slow open holds up no other lease. The pool therefore
    // grows to the most leases ever held at once.
    return Lease(*this, open_());
}

void Database::giveBack(std::unique_ptr<Connection> connection) {
    try {
        connection->endCall();
    } catch (...) {
        // A connection that cannot even roll back (the server went away) is dropped; the
        // next lease opens a new one.
        return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

Database::Opener databaseOpener(const std::string& url, const std::string& file) {
    if (url.empty())
        return [file]() -> std::unique_ptr<Connection> { return std::make_unique<SqliteConnection>(file); };
    return [url]() -> std::unique_ptr<Connection> { return std::make_unique<PostgresConnection>(url); };
}

} // namespace tendril::service
