#pragma once

#include "platform/foundation/Result.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/PersistentStoreCoordinator.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace tendril::platform {

// The working set on which code reads and changes store rows. Insert, change and delete
// objects, then save(): every pending change is written in one transaction, or none is,
// and a failed save keeps the changes for the next one.
//
// A fetch reads the saved rows. Objects the context already knows come back as the same
// object, so unsaved changes to them are not lost; objects deleted but not yet saved are
// left out. Objects inserted but not yet saved are not matched until they are saved.
//
// Main thread only; the context and its objects are never shared with worker threads.
class ManagedObjectContext {
public:
    using Objects = std::vector<std::shared_ptr<ManagedObject>>;

    explicit ManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator);

    // None when the model has no such entity.
    std::shared_ptr<ManagedObject> insertNewObject(std::string_view entityName);
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    Result<Objects> executeFetchRequest(const FetchRequest& request);
    // The number of rows the request matches, ignoring its limit and offset.
    Result<std::size_t> countForFetchRequest(const FetchRequest& request);

    bool hasChanges() const;
    Result<void> save();

    PersistentStoreCoordinator& coordinator() { return *coordinator_; }

private:
    using Key = std::pair<const EntityDescription*, std::int64_t>;

    struct Query {
        const EntityDescription* entity = nullptr;
        SqliteStatement* statement = nullptr;
    };
    Result<Query> prepareSelect(const FetchRequest& request, bool countOnly);
    std::shared_ptr<ManagedObject> objectForRow(const EntityDescription& entity, SqliteStatement& row,
                                                bool withValues);
    bool hasPendingDeletes(const EntityDescription& entity) const;
    void forgetUnusedObjects();
    Result<void> writeChanges(std::vector<std::int64_t>& newRowids);

    std::shared_ptr<PersistentStoreCoordinator> coordinator_;
    std::map<Key, std::shared_ptr<ManagedObject>> registered_;
    Objects inserted_;
};

} // namespace tendril::platform
