/*
 * Builds a temporary Pictures folder and checks PhotoLibrary over it. assets lists picture files
 * newest first with assets-library references, and resolve maps a reference back to a path inside
 * the folder. pick, assetDate and thumbnail all go through that resolution. The fixtures pair a
 * hand-built JPEG carrying an EXIF shooting time with file times set by write. PhotoAlbum and
 * squareCrop are tested on generated two-colour images.
 */
#include "platform/device/PhotoLibrary.h"
#include "platform/device/PhotoAlbum.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tendril::platform;
namespace fs = std::filesystem;

namespace {

// Left half red, right half blue.
Image twoColourPicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255});
    return image;
}

// A JPEG with an EXIF block holding only the DateTime tag.
std::string jpegWithShootingTime(const std::string& dateTime) {
    std::string jpeg = encodeJpeg(twoColourPicture(8, 6), 0.9).value();
    // After the first 8 bytes come the 2-byte entry count, the 12-byte entry and the 4-byte
    // next-IFD field. So the date starts at 8 + 2 + 12 + 4 = 26, the offset in the entry, and the
    // 19-character date plus its NUL gives the count of 20.
    std::string tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += std::string("\0\x01", 2);                              // one entry
    tiff += std::string("\x01\x32\0\x02\0\0\0\x14\0\0\0\x1A", 12); // DateTime, ASCII, 20, at 26
    tiff += std::string("\0\0\0\0", 4);                            // no next IFD
    tiff += dateTime;
    tiff.push_back('\0');
    std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two length bytes but not the marker: 6 + 46 + 2 = 54 for
    // this date.
    std::size_t length = body.size() + 2;
    std::string segment = "\xFF\xE1";
    segment.push_back(static_cast<char>(length >> 8));
    segment.push_back(static_cast<char>(length & 0xFF));
    // The segment goes right after the first two bytes of the encoded JPEG, ahead of everything
    // else the encoder wrote.
    return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}

void write(const fs::path& path, const std::string& bytes, double modified) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(files::writeAtomically(path, bytes));
    // The file clock's epoch need not match Date's, so the time is set as now minus the file's
    // intended age, leaving it stamped `modified` seconds after 1970.
    auto when = fs::file_time_type::clock::now() -
                std::chrono::duration_cast<fs::file_time_type::duration>(
                    std::chrono::duration<double>(Date::now().secondsSince1970 - modified));
    fs::last_write_time(path, when);
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string png = encodePng(twoColourPicture(40, 20)).value();
        // The PNG is oldest, the JPEG is newer but carries a 2012 EXIF time, the text file is
        // newest but is not a picture, and outside.png lies outside the library folder.
        write(folder / "Pictures" / "old.png", png, 1'000'000'000);
        write(folder / "Pictures" / "trip" / "shot.JPG", jpegWithShootingTime("2012:05:03 14:20:00"),
              1'300'000'000);
        write(folder / "Pictures" / "notes.txt", "not a picture", 1'400'000'000);
        write(folder / "outside.png", png, 1'200'000'000);
    }

    tendril::testing::TempFolder folder;
    PhotoLibrary library{folder / "Pictures"};
};

TEST_F(PhotoLibraryTest, ListsPicturesNewestFirstWithReferencesThatResolveBack) {
    auto assets = library.assets();
    // Only the two pictures are listed, and the uppercase .JPG extension is accepted.
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].path.filename(), "shot.JPG");
    EXPECT_EQ(assets[1].path.filename(), "old.png");
    // References carry the path relative to the folder, with forward slashes.
    EXPECT_EQ(assets[0].referenceURL, "assets-library://asset?path=trip/shot.JPG");
    for (const auto& asset : assets) {
        auto resolved = library.resolve(asset.referenceURL);
        ASSERT_TRUE(resolved.has_value()) << asset.referenceURL;
        EXPECT_EQ(fs::canonical(*resolved), fs::canonical(asset.path));
    }
}

TEST_F(PhotoLibraryTest, PickHandsOverPictureMetadataAndReference) {
    auto shot = library.pick("assets-library://asset?path=trip/shot.JPG");
    ASSERT_TRUE(shot.ok()) << shot.error().message;
    EXPECT_EQ(shot.value().image->pixelWidth(), 8);
    ASSERT_TRUE(shot.value().metadata.dateTime.has_value());
    EXPECT_EQ(*shot.value().metadata.dateTime, "2012:05:03 14:20:00");
    EXPECT_EQ(shot.value().referenceURL, "assets-library://asset?path=trip/shot.JPG");

    auto plain = library.pick("assets-library://asset?path=old.png");
    ASSERT_TRUE(plain.ok());
    // The PNG has no EXIF block, so no shooting time is reported.
    EXPECT_FALSE(plain.value().metadata.dateTime.has_value());
}

TEST_F(PhotoLibraryTest, AssetDateIsTheShootingTimeElseTheFileTime) {
    auto shot = library.assetDate("assets-library://asset?path=trip/shot.JPG");
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").format(*shot), "2012-05-03 14:20:00");
    auto old = library.assetDate("assets-library://asset?path=old.png");
    ASSERT_TRUE(old.has_value());
    // Without EXIF, the file time set by write is used, to within a second.
    EXPECT_NEAR(old->secondsSince1970, 1'000'000'000, 1);
}

TEST_F(PhotoLibraryTest, ReferencesLeadingOutsideTheFolderAreRefused) {
    fs::create_symlink(folder / "outside.png", folder / "Pictures" / "link.png");
    const char* refused[] = {
        "assets-library://asset?path=../outside.png",
        "assets-library://asset?path=%2E%2E/outside.png",
        "assets-library://asset?path=trip/../../outside.png",
        "assets-library://asset?path=/etc/passwd",
        "assets-library://asset?path=link.png",
        "assets-library://asset?path=notes.txt",
        "assets-library://asset?path=missing.png",
        "assets-library://asset?path=old.png%",
        "file:///old.png",
    };
    for (const char* reference : refused) {
        EXPECT_FALSE(library.resolve(reference).has_value()) << reference;
        EXPECT_FALSE(library.pick(reference).ok()) << reference;
        EXPECT_FALSE(library.assetDate(reference).has_value()) << reference;
    }
}

TEST_F(PhotoLibraryTest, ThumbnailsAndSquareCropKeepTheCentre) {
    // The 40 by 20 picture yields a 16 by 16 thumbnail.
    auto thumbnail = library.thumbnail("assets-library://asset?path=old.png", 16);
    ASSERT_TRUE(thumbnail.ok());
    EXPECT_EQ(thumbnail.value()->pixelWidth(), 16);
    EXPECT_EQ(thumbnail.value()->pixelHeight(), 16);

    Image square = squareCrop(twoColourPicture(40, 20).withScale(2.0f));
    // Cropping keeps the shorter side and the image scale, so 40 by 20 becomes 20 by 20.
    EXPECT_EQ(square.pixelWidth(), 20);
    EXPECT_EQ(square.pixelHeight(), 20);
    EXPECT_EQ(square.scale(), 2.0f);
    // The middle 20 columns of a 40-wide picture: red on the left half, blue on the right.
    EXPECT_EQ(square.pixelAt(2, 10), (Rgba{255, 0, 0, 255}));
    // Crop column 2 is source column 12 and crop column 17 is source column 27, on either side of
    // the colour boundary at 20.
    EXPECT_EQ(square.pixelAt(17, 10), (Rgba{0, 0, 255, 255}));
}

TEST(PhotoAlbum, EachSaveWritesANewJpeg) {
    tendril::testing::TempFolder folder;
    PhotoAlbum album(folder / "Album");
    auto first = album.save(twoColourPicture(30, 10));
    auto second = album.save(twoColourPicture(30, 10));
    ASSERT_TRUE(first.ok()) << first.error().message;
    ASSERT_TRUE(second.ok());
    // Each save gets its own file name, so two saves of the same picture leave two files.
    EXPECT_NE(first.value(), second.value());
    auto bytes = files::readFile(second.value());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(sniffImageFormat(*bytes), ImageFormat::Jpeg);
    auto decoded = decodeImage(*bytes);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value().pixelWidth(), 30);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Album"), fs::directory_iterator()), 2);
}

} // namespace
