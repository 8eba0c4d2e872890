#include "account/AccountSwitch.h"

#include "browse/ImageCache.h"
#include "browse/PictureMemoryCache.h"
#include "model/Database.h"
#include "net/LoginState.h"
#include "platform/foundation/Log.h"

#include <filesystem>
#include <system_error>

namespace tendril {

namespace {

// Deletes the files of the picture cache; a file a worker is still writing may land after
// this, under a name only its own download knows.
void emptyPictureCache() {
    std::error_code error;
    std::filesystem::directory_iterator entries(common::imageCacheDirectory(), error);
    if (error) return;
    for (const auto& entry : entries) {
        std::error_code removeError;
        std::filesystem::remove_all(entry.path(), removeError);
        if (removeError)
            platform::logError("picture cache: cannot delete ", entry.path().string(), ": ",
                               removeError.message());
    }
}

} // namespace

void signOutOfAccount(StoreStack& store) {
    LoginState().signOutAndForgetAccount();
    Database database(store);
    for (const char* entity : {"LoginInfo", "BabyInfo", "AttenPhotoInfo", "MessageInfo", "NoticeInfo"})
        database.clearAllMessages(entity);
    emptyPictureCache();
    PictureMemoryCache::shared().clear();
}

} // namespace tendril
