/*
 * Checks how the cache cleaner measures and prunes a folder, using a fixture that builds files of
 * chosen sizes and feeds the cleaner chosen modification times. The cleaner's arguments are an
 * on/off text, a size limit in megabytes and an age limit in days, plus the current time. The
 * cleaner returns how many files it deleted. It deletes only when the folder exceeds the limit
 * counted in whole megabytes, and then only files strictly older than the age limit.
 */
#include "app/CacheCleaner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace tendril;
using tendril::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A fixed clock in seconds, so every age is exact and no real file times are read.
constexpr double now = 2'000'000'000.0;
constexpr double day = 86'400.0;
constexpr std::uintmax_t megabyte = 1'048'576;

// A cache folder whose files have chosen sizes (sparse, so no real megabytes are written)
// and chosen ages.
class CacheCleanerTest : public ::testing::Test {
protected:
    // Writes one byte and then resizes, so the file has the requested size without that many bytes
    // being written; the recorded time is the fixed clock minus the age in days.
    void addFile(const std::string& name, std::uintmax_t size, double ageDays) {
        fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path).put('x');
        fs::resize_file(path, size);
        ages_[path] = now - ageDays * day;
    }
    CacheCleaner cleaner() {
        // Hands the cleaner a time lookup over the recorded ages, answering nothing for any path
        // the fixture did not create.
        return CacheCleaner(folder.path(), [this](const fs::path& path) -> std::optional<double> {
            auto found = ages_.find(path);
            if (found == ages_.end()) return std::nullopt;
            return found->second;
        });
    }
    TempFolder folder;
    std::map<fs::path, double> ages_;
};

TEST_F(CacheCleanerTest, OverTheLimitDeletesOnlyFilesOlderThanTheAgeLimit) {
    addFile("old.jpg", 40 * megabyte, 7.01);
    addFile("sub/older.jpg", 10 * megabyte, 30);
    addFile("seven.jpg", megabyte, 7.0);
    addFile("young.jpg", 100, 1);
    // The four sizes add up to 51 megabytes plus 100 bytes, which is 51 whole megabytes and so
    // over a limit of 50.
    EXPECT_EQ(cleaner().cacheFolderSize(), 51 * megabyte + 100);

    // Two files go: old.jpg at 7.01 days and sub/older.jpg, which shows the cleaner also walks
    // subfolders.
    EXPECT_EQ(cleaner().cacheOperation({"true", "50", "7"}, now), 2);
    EXPECT_FALSE(fs::exists(folder / "old.jpg"));
    EXPECT_FALSE(fs::exists(folder / "sub/older.jpg"));
    EXPECT_TRUE(fs::exists(folder / "seven.jpg")) << "exactly seven days old is kept";
    EXPECT_TRUE(fs::exists(folder / "young.jpg"));
}

TEST_F(CacheCleanerTest, AtOrUnderTheLimitNothingIsDeleted) {
    // 51 megabytes less one byte rounds down to 50 whole megabytes, which is not over the limit of
    // 50, so even a 30-day-old file stays.
    addFile("old.jpg", 50 * megabyte + megabyte - 1, 30); // 50 whole megabytes
    EXPECT_EQ(cleaner().cacheOperation({"true", "50", "7"}, now), 0);
    EXPECT_TRUE(fs::exists(folder / "old.jpg"));
}

TEST_F(CacheCleanerTest, OnlyTheExactTextTrueTurnsItOn) {
    addFile("old.jpg", 2 * megabyte, 30);
    // Empty text, other casing, digits, other words and trailing space all leave the cleaner off,
    // even with a limit of 0.
    for (const char* operation : {"", "TRUE", "1", "yes", "true "}) {
        EXPECT_EQ(cleaner().cacheOperation({operation, "0", "7"}, now), 0) << operation;
    }
    EXPECT_EQ(cleaner().cacheOperation({"true", "0", "7"}, now), 1);
}

TEST(CacheCleanerMissingFolderTest, MissingFolderCountsAsEmpty) {
    CacheCleaner cleaner("/nonexistent/tendril/cache");
    EXPECT_EQ(cleaner.cacheFolderSize(), 0u);
    // Even a negative size limit and a zero age limit delete nothing when the folder does not
    // exist.
    EXPECT_EQ(cleaner.cacheOperation({"true", "-1", "0"}, now), 0);
}

} // namespace
