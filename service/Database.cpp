#include "Database.h"

#include "Schema.h"

namespace tendril::service {

Database::Database(std::filesystem::path file) : file_(std::move(file)) {
    auto first = std::make_unique<Sqlite>(file_);
    createSchema(*first);
    idle_.push_back(std::move(first));
}

Database::Lease::Lease(Database& owner, std::unique_ptr<Sqlite> connection)
    : owner_(&owner), connection_(std::move(connection)) {}

Database::Lease::~Lease() {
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
    return Lease(*this, std::make_unique<Sqlite>(file_));
}

void Database::giveBack(std::unique_ptr<Sqlite> connection) {
    try {
        connection->endCall();
    } catch (...) {
        // A connection that cannot even roll back is dropped; the next lease opens a new one.
        return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

} // namespace tendril::service
