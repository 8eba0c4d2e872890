/*
 * Trims the picture cache. cacheOperation first checks the on-switch text, then the folder's total
 * size against the megabyte limit. Only when the cache is over the limit does it call
 * deleteOldFiles. Both the size sum and the deletion walk the folder through forEachFile. Creation
 * dates come from an injected function that defaults to the file system's record.
 */
#include "app/CacheCleaner.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <cstdlib>

namespace tendril {

namespace fs = std::filesystem;
using namespace tendril::platform;

CacheCleaner::CacheCleaner(fs::path cacheFolder, CreationDate creationDate)
    : folder_(std::move(cacheFolder)), creationDate_(std::move(creationDate)) {
    // An empty function is replaced by the file-system reader, so creationDate_ can always be
    // called.
    if (!creationDate_) creationDate_ = [](const fs::path& path) { return files::creationDate(path); };
}

// strtol in base 10 reads the leading number: "20MB" gives 20 and "abc" gives 0.
long integerValue(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int CacheCleaner::cacheOperation(const CacheSettings& settings, double nowSeconds) const {
    if (settings.operation != "true") return 0;
    // Whole megabytes, rounded down: 1,572,864 bytes reads as 1.
    std::uint64_t megabytes = cacheFolderSize() / 1'048'576;
    long limit = integerValue(settings.sizeMegabytes);
    // A negative limit never counts as within bounds, so the clean-up always goes on to delete.
    if (limit >= 0 && megabytes <= static_cast<std::uint64_t>(limit)) return 0;
    return deleteOldFiles(integerValue(settings.ageDays), nowSeconds);
}

namespace {

// Every regular file under `folder`, in all subfolders, following links; unreadable
// folders are skipped and a missing folder has none.
void forEachFile(const fs::path& folder, const std::function<void(const fs::directory_entry&)>& visit) {
    // Errors come back through error_code, so a missing folder simply ends the loop instead of
    // throwing.
    std::error_code error;
    fs::recursive_directory_iterator walk(folder,
                                          fs::directory_options::follow_directory_symlink |
                                              fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped.
        if (walk->is_regular_file(typeError)) visit(*walk);
    }
}

} // namespace

std::uint64_t CacheCleaner::cacheFolderSize() const {
    std::uint64_t total = 0;
    forEachFile(folder_, [&](const fs::directory_entry& file) {
        std::error_code sizeError;
        auto size = file.file_size(sizeError);
        // A file whose size cannot be read adds nothing to the total.
        if (!sizeError) total += size;
    });
    return total;
}

int CacheCleaner::deleteOldFiles(long days, double nowSeconds) const {
    std::vector<fs::path> old;
    forEachFile(folder_, [&](const fs::directory_entry& file) {
        // A file with no creation date is always kept.
        auto created = creationDate_(file.path());
        // Age is measured in fractional days: with days = 7, a file 7.5 days old is deleted and
        // one exactly 7 days old is kept.
        if (created && (nowSeconds - *created) / 86'400.0 > static_cast<double>(days))
            old.push_back(file.path());
    });
    // Paths are gathered during the walk and removed afterwards, so deleting never disturbs the
    // running iterator.
    int deleted = 0;
    for (const auto& path : old) {
        std::error_code removeError;
        if (fs::remove(path, removeError))
            ++deleted;
        else
            logWarning("cache clean-up skipped ", path.filename().string());
    }
    return deleted;
}

} // namespace tendril
