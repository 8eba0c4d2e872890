#pragma once

#include "platform/store/ManagedObjectContext.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace tendril {

// The application's object-store stack: the model, the coordinator on the store file and
// the one context, each built on first use and kept. The application delegate owns one for
// the whole run; Database reaches the context through it.
//
// The store file is "Tendril.sqlite" in Documents unless another is given. When it cannot
// be opened it is deleted and opened once more, empty (logged). If even that fails there
// is no coordinator and no context, for the rest of the run: reads find nothing and
// writes are dropped, and the screens keep working from the service.
//
// Main thread only.
class StoreStack {
public:
    StoreStack() = default;
    explicit StoreStack(std::filesystem::path storeFile) : storeFile_(std::move(storeFile)) {}

    static std::filesystem::path applicationStoreFile();

    const std::shared_ptr<const platform::ManagedObjectModel>& managedObjectModel();
    // None when the store cannot be opened.
    platform::PersistentStoreCoordinator* persistentStoreCoordinator();
    platform::ManagedObjectContext* managedObjectContext();

    // Saves the context when it exists and holds unsaved changes; a failure is logged and
    // the changes stay for the next save.
    void saveContext();

private:
    std::optional<std::filesystem::path> storeFile_;
    std::shared_ptr<const platform::ManagedObjectModel> model_;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator_;
    std::unique_ptr<platform::ManagedObjectContext> context_;
    bool storeFailed_ = false;
};

} // namespace tendril
