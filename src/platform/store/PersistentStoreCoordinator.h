#pragma once

#include "platform/foundation/Result.h"
#include "platform/store/ManagedObjectModel.h"
#include "platform/store/SqliteConnection.h"

#include <filesystem>
#include <memory>

namespace tendril::platform {

// Connects a model to its SQLite store file. addSqliteStore() opens the file (creating it),
// turns on write-ahead logging, checks that the file is a sound database and brings its
// tables up to the model: a missing table is created and a missing column added, so an
// attribute added in a later version never breaks an older file. Columns the model no
// longer names are left in place and ignored.
//
// With RecreateOnce, a file that cannot be opened (not a database, corrupt) is deleted
// together with its -wal and -shm companions and opened once more, empty; the event is
// logged. The cached rows are lost, which is fine for a cache the service refills.
//
// Main thread only, like the context that works on it.
class PersistentStoreCoordinator {
public:
    enum class OnOpenFailure { Fail, RecreateOnce };

    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);

    Result<void> addSqliteStore(const std::filesystem::path& file,
                                OnOpenFailure onFailure = OnOpenFailure::Fail);

    bool hasStore() const { return connection_ != nullptr; }
    const ManagedObjectModel& model() const { return *model_; }
    const std::shared_ptr<const ManagedObjectModel>& sharedModel() const { return model_; }
    // The open store; only valid while hasStore().
    SqliteConnection& connection() { return *connection_; }

private:
    Result<std::unique_ptr<SqliteConnection>> open(const std::filesystem::path& file) const;
    Result<void> migrate(SqliteConnection& connection) const;

    std::shared_ptr<const ManagedObjectModel> model_;
    std::unique_ptr<SqliteConnection> connection_;
};

// SQL spelling of an identifier the model has already checked to be a plain name.
std::string quotedName(const std::string& name);

} // namespace tendril::platform
