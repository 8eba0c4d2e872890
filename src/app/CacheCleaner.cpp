#include "app/CacheCleaner.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <cstdlib>

namespace tendril {

namespace fs = std::filesystem;
using namespace tendril::platform;

CacheCleaner::CacheCleaner(fs::path cacheFolder, CreationDate creationDate)
    : folder_(std::move(cacheFolder)), creationDate_(std::move(creationDate)) {
    if (!creationDate_) creationDate_ = [](const fs::path& path) { return files::creationDate(path); };
}

long integerValue(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int CacheCleaner::cacheOperation(const CacheSettings& settings, double nowSeconds) const {
    if (settings.operation != "true") return 0;
    std::uint64_t megabytes = cacheFolderSize() / 1'048'576;
    long limit = integerValue(settings.sizeMegabytes);
    if (limit >= 0 && megabytes <= static_cast<std::uint64_t>(limit)) return 0;
    return deleteOldFiles(integerValue(settings.ageDays), nowSeconds);
}

std::uint64_t CacheCleaner::cacheFolderSize() const {
    std::uint64_t total = 0;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder_,
                                          fs::directory_options::follow_directory_symlink |
                                              fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code sizeError;
        if (walk->is_regular_file(sizeError)) {
            auto size = walk->file_size(sizeError);
            if (!sizeError) total += size;
        }
    }
    return total;
}

int CacheCleaner::deleteOldFiles(long days, double nowSeconds) const {
    std::vector<fs::path> old;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder_,
                                          fs::directory_options::follow_directory_symlink |
                                              fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code typeError;
        if (!walk->is_regular_file(typeError)) continue;
        auto created = creationDate_(walk->path());
        if (!created) continue;
        double ageDays = (nowSeconds - *created) / 86'400.0;
        if (ageDays > static_cast<double>(days)) old.push_back(walk->path());
    }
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
