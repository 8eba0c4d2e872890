/*
 * Builds the store stack lazily and caches each part in its member. The context needs the
 * coordinator, and the coordinator needs the model. A failed open sets storeFailed_, so later
 * calls answer null at once and the open is never tried again in this run.
 */
#include "model/StoreStack.h"

#include "model/TendrilModel.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Log.h"

namespace tendril {

using namespace platform;

std::filesystem::path StoreStack::applicationStoreFile() {
    return AppHome::current().documents() / "Tendril.sqlite";
}

const std::shared_ptr<const ManagedObjectModel>& StoreStack::managedObjectModel() {
    if (!model_) model_ = makeTendrilModel();
    return model_;
}

PersistentStoreCoordinator* StoreStack::persistentStoreCoordinator() {
    if (coordinator_) return coordinator_.get();
    // Checked before any building. The retry after a failed open is the single RecreateOnce inside
    // addSqliteStore, not a new attempt on each call.
    if (storeFailed_) return nullptr;
    if (!storeFile_) storeFile_ = applicationStoreFile();
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
    auto added =
        coordinator->addSqliteStore(*storeFile_, PersistentStoreCoordinator::OnOpenFailure::RecreateOnce);
    if (!added) {
        logError("local store unavailable: ", added.error().message);
        storeFailed_ = true;
        return nullptr;
    }
    // The coordinator is stored only after its store was added, so a non-null coordinator_ always
    // has a store behind it.
    coordinator_ = std::move(coordinator);
    return coordinator_.get();
}

ManagedObjectContext* StoreStack::managedObjectContext() {
    if (context_) return context_.get();
    // Going through the accessor builds the coordinator or learns of the failure. On null,
    // context_ stays empty and later calls repeat this cheap check.
    if (persistentStoreCoordinator() == nullptr) return nullptr;
    context_ = std::make_unique<ManagedObjectContext>(coordinator_);
    return context_.get();
}

void StoreStack::saveContext() {
    // Without a context nothing can hold changes, so the call does nothing.
    if (!context_ || !context_->hasChanges()) return;
    if (auto saved = context_->save(); !saved)
        logError("saving the local store failed: ", saved.error().message);
}

} // namespace tendril
