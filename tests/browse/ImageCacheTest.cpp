/*
 * Checks the on-disk image cache and how it names files. A reference's cache name joins a query
 * value to the last path segment. The file path under the cache directory then rejects unusable
 * names and replaces unsafe characters. Downloads are stored under that name and served from it on
 * later calls. Local references read only from the album directory. Detail requests also store a
 * "Mid_" copy of a reduced size. downloadImage fetches only missing files and removes a replaced
 * one.
 */
#include "browse/ImageCache.h"

#include "browse/CacheHome.h"
#include "platform/foundation/Files.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

namespace files = platform::files;
using testing::CacheHome;

// One naming case: the reference, the name the rule gives (none for blank input), and the final
// file name on disk (none when the name cannot be stored).
struct NameCase {
    std::string reference;
    std::optional<std::string> name;     // what the rule gives
    std::optional<std::string> diskName; // what reaches the file system
};

TEST(CacheFileNameTest, FollowsTheRuleAndReducesDangerousNames) {
    const std::string longBase(300, 'x');
    const std::vector<NameCase> cases = {
        {"http://h.example/p/abc.jpg?t=123", "123abc.jpg", "123abc.jpg"},
        {"http://h.example/abc.jpg?x", "xabc.jpg", "xabc.jpg"},
        {"http://h.example/abc.jpg", "abc.jpg", "abc.jpg"},
        {"http://h.example/abc.jpg?a=1=2", "1abc.jpg", "1abc.jpg"},
        {"http://h.example/abc.jpg?v=", "abc.jpg", "abc.jpg"},
        {"http://h.example/a.jpg?x?y", "xa.jpg", "xa.jpg"},
        {"IMG_0001.JPG", "IMG_0001.JPG", "IMG_0001.JPG"},
        {"http://h.example/p/", "", std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" \t", std::nullopt, std::nullopt},
        {"http://h.example/..", "..", std::nullopt},
        {"http://h.example/.", ".", std::nullopt},
        {"http://h.example/x?=.", ".x", ".x"},
        {"http://h.example/?..", "..", std::nullopt},
        {"..\\..\\boot.ini", "..\\..\\boot.ini", ".._.._boot.ini"},
        {"http://h.example/a\nb.jpg", "a\nb.jpg", "a_b.jpg"},
        {"http://h.example/" + longBase, longBase, std::string(200, 'x')},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(common::getFilenameFromUrl(c.reference), c.name) << c.reference;
        const auto path = common::cacheFilePath(c.reference);
        EXPECT_EQ(path.has_value(), c.diskName.has_value()) << c.reference;
        if (path && c.diskName) {
            EXPECT_EQ(path->filename().string(), *c.diskName) << c.reference;
            // Every stored name sits directly in the cache directory.
            EXPECT_EQ(path->parent_path(), common::imageCacheDirectory()) << c.reference;
        }
    }
}

TEST(CacheFileNameTest, LocalReferencesAreLongAndNotHttp) {
    struct Case {
        const char* reference;
        bool local;
    };
    for (const Case& c :
         {Case{"IMG_1.JPG", true}, Case{"https://h.example/a.jpg", true}, Case{"http:/", false},
          Case{"http://h.example/a.jpg", false}, Case{"abcde", false}, Case{"abcdef", true},
          Case{"HTTP://h.example/a.jpg", true}, Case{"照片照片照片", true}, Case{"照片", false}}) {
        EXPECT_EQ(common::isLocalReference(c.reference), c.local) << c.reference;
    }
}

using ImageCacheTest = CacheHome;

TEST_F(ImageCacheTest, DownloadsOnceThenServesTheCacheFile) {
    const std::string jpeg = jpegOf(8, 8);
    servePicture("/p/abc.jpg", jpeg);
    server_.start();
    const std::string url = server_.url("/p/abc.jpg?t=123");

    // The first call downloads and stores the file under its rule name "123abc.jpg"; the second is
    // answered from that file, so only one request reaches the server.
    EXPECT_EQ(common::getNSDataFromUrl(url), jpeg);
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "123abc.jpg"), jpeg);
    EXPECT_EQ(common::getNSDataFromUrl(url), jpeg);
    EXPECT_EQ(requestsFor("/p/abc.jpg"), 1u);

    // A zero-length cache file counts as missing.
    ASSERT_TRUE(files::writeAtomically(common::imageCacheDirectory() / "123abc.jpg", ""));
    EXPECT_EQ(common::getNSDataFromUrl(url), jpeg);
    EXPECT_EQ(requestsFor("/p/abc.jpg"), 2u);
    // The refetch rewrote the empty file with the full download.
    EXPECT_EQ(files::fileSize(common::imageCacheDirectory() / "123abc.jpg"), jpeg.size());
}

TEST_F(ImageCacheTest, FailedDownloadGivesNoneAndNoFile) {
    server_.start();
    EXPECT_EQ(common::getNSDataFromUrl(server_.url("/missing.jpg")), std::nullopt);
    // A failed download leaves no file behind, so a later call tries again instead of reading a
    // bad copy.
    EXPECT_FALSE(files::exists(common::imageCacheDirectory() / "missing.jpg"));
    EXPECT_EQ(common::getImgDetailNSDataFromUrl(server_.url("/missing.jpg")), std::nullopt);
}

TEST_F(ImageCacheTest, UnusableNameIsDownloadedButNotCached) {
    servePicture("/p/", "bytes");
    server_.start();
    // A reference with no usable name is still downloaded and returned, but nothing is written to
    // the cache directory.
    EXPECT_EQ(common::getNSDataFromUrl(server_.url("/p/")), "bytes");
    EXPECT_FALSE(files::exists(common::imageCacheDirectory()) &&
                 !std::filesystem::is_empty(common::imageCacheDirectory()));
}

TEST_F(ImageCacheTest, LocalReferenceReadsTheAlbumOnly) {
    ASSERT_TRUE(files::createDirectories(common::localAlbumDirectory()));
    ASSERT_TRUE(files::writeAtomically(common::localAlbumDirectory() / "IMG_1.JPG", "album bytes"));
    // A file placed outside the album, used below to show that it cannot be reached.
    ASSERT_TRUE(files::writeAtomically(home_.path() / "Documents" / "secret.txt", "secret"));
    EXPECT_EQ(common::getNSDataFromUrl("IMG_1.JPG"), "album bytes");
    EXPECT_EQ(common::getImgDetailNSDataFromUrl("IMG_1.JPG"), "album bytes");
    // A missing album file gives nothing and is not fetched from anywhere else.
    EXPECT_EQ(common::getNSDataFromUrl("IMG_2.JPG"), std::nullopt);
    // Only the last part of a reference names a file, so nothing outside the album is read.
    EXPECT_EQ(common::getNSDataFromUrl("../secret.txt"), std::nullopt);
    EXPECT_EQ(common::getNSDataFromUrl("x/../../secret.txt"), std::nullopt);
}

// A source size and the pixel size expected for its detail copy.
struct DetailCase {
    int width, height;
    int detailWidth, detailHeight;
};

class DetailSizeTest : public CacheHome, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(DetailSizeTest, StoresAMidCopyOfTheDetailSize) {
    const DetailCase& c = GetParam();
    const std::string jpeg = jpegOf(c.width, c.height);
    servePicture("/big.jpg", jpeg);
    server_.start();
    const std::string url = server_.url("/big.jpg");

    // The first detail request downloads once, stores the raw bytes as "big.jpg" and a reduced
    // copy as "Mid_big.jpg", and returns the reduced copy.
    const auto detail = common::getImgDetailNSDataFromUrl(url);
    ASSERT_TRUE(detail.has_value());
    auto decoded = platform::decodeImage(*detail);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value().pixelWidth(), c.detailWidth);
    EXPECT_EQ(decoded.value().pixelHeight(), c.detailHeight);
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "Mid_big.jpg"), detail);
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "big.jpg"), jpeg);

    // A repeat is served from the stored detail copy without a second download.
    EXPECT_EQ(common::getImgDetailNSDataFromUrl(url), detail);
    EXPECT_EQ(requestsFor("/big.jpg"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DetailSizeTest,
                         ::testing::Values(DetailCase{640, 480, 320, 240}, DetailCase{300, 200, 300, 200},
                                           DetailCase{200, 320, 200, 320}, DetailCase{480, 640, 240, 320},
                                           DetailCase{320, 100, 320, 100}));

TEST_F(ImageCacheTest, UndecodableDetailGivesNoneAndKeepsTheRawFile) {
    servePicture("/odd.jpg", "not a picture");
    server_.start();
    // Bytes that do not decode give no detail, yet the raw download is still cached and no "Mid_"
    // file is written.
    EXPECT_EQ(common::getImgDetailNSDataFromUrl(server_.url("/odd.jpg")), std::nullopt);
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "odd.jpg"), "not a picture");
    EXPECT_FALSE(files::exists(common::imageCacheDirectory() / "Mid_odd.jpg"));
}

TEST_F(ImageCacheTest, DownloadImageFetchesOnlyWhatIsMissing) {
    servePicture("/a.jpg", "new avatar");
    servePicture("/b.jpg", "old avatar");
    server_.start();
    // With no old address, downloadImage just fetches the file when it is missing.
    common::downloadImage(server_.url("/b.jpg"));
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "b.jpg"), "old avatar");
    common::downloadImage(server_.url("/b.jpg"));
    EXPECT_EQ(requestsFor("/b.jpg"), 1u);

    // Giving a new and an old address fetches the new picture and deletes the old one's cache
    // file.
    common::downloadImage(server_.url("/a.jpg"), server_.url("/b.jpg"));
    EXPECT_FALSE(files::exists(common::imageCacheDirectory() / "b.jpg"));
    EXPECT_EQ(files::readFile(common::imageCacheDirectory() / "a.jpg"), "new avatar");

    // The same address as old and new keeps the file.
    common::downloadImage(server_.url("/a.jpg"), server_.url("/a.jpg"));
    EXPECT_TRUE(files::exists(common::imageCacheDirectory() / "a.jpg"));
    // The file already existed, so nothing was fetched again.
    EXPECT_EQ(requestsFor("/a.jpg"), 1u);
}

} // namespace
} // namespace tendril
