#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tendril {

// The start-up trim of the picture cache: when the cache has grown past its size limit,
// files older than the age limit go. Settings come from the string table as texts
// ("CACHE_OPERATION", "CACHE_SIZE", "CACHE_DAY").
struct CacheSettings {
    std::string operation; // only "true" turns the clean-up on
    std::string sizeMegabytes;
    std::string ageDays;
};

class CacheCleaner {
public:
    using CreationDate = std::function<std::optional<double>(const std::filesystem::path&)>;

    // `creationDate` defaults to the file system's record; tests give files chosen ages.
    explicit CacheCleaner(std::filesystem::path cacheFolder, CreationDate creationDate = {});

    // Runs the clean-up as the settings say; answers how many files were deleted.
    int cacheOperation(const CacheSettings& settings, double nowSeconds) const;
    // Total bytes of all files under the folder, in all subfolders, following links;
    // 0 for a missing folder.
    std::uint64_t cacheFolderSize() const;
    // Deletes every file whose age (now minus creation date, in whole days of 86,400 s)
    // is greater than `days`; a file that cannot be deleted is skipped.
    int deleteOldFiles(long days, double nowSeconds) const;

private:
    std::filesystem::path folder_;
    CreationDate creationDate_;
};

// The integer value of a setting text, as the platform reads one: leading blanks, an
// optional sign and the digits that follow; anything else reads as 0.
long integerValue(const std::string& text);

} // namespace tendril
