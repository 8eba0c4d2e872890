/*
 * Checks how EXIF metadata is read from JPEG bytes. readExif pulls the orientation and DateTime
 * tags from a block that withExif inserts into a plain picture. decodeImage applies that
 * orientation unless DecodeOptions switches it off. EXIF codes 1 to 8 must map to ImageOrientation
 * and back, one to one.
 */
#include "platform/graphics/Exif.h"
#include "platform/graphics/ImageCodec.h"

#include "platform/graphics/ExifBlock.h"
#include "platform/graphics/TestPictures.h"

#include <gtest/gtest.h>

namespace tendril::platform {
namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros only work in functions that
// return void.
std::string plainJpeg() {
    auto jpeg = encodeJpeg(testing::pictureOf({"ABC", "DEF"}), 0.9);
    EXPECT_TRUE(jpeg.ok());
    return jpeg.value();
}

TEST(ExifTest, ReadsOrientationAndDateTimeOfACameraPicture) {
    const std::string jpeg = testing::withExif(plainJpeg(), 6, "2012:05:03 14:20:00");
    const ExifInfo info = readExif(jpeg);
    EXPECT_EQ(info.orientation, ImageOrientation::Right);
    EXPECT_EQ(info.dateTime, "2012:05:03 14:20:00");

    auto decoded = decodeImage(jpeg);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value().orientation(), ImageOrientation::Right);
    // Code 6 maps to Right, a quarter turn, so the stored 3 by 2 pixels display 2 wide while
    // pixelWidth stays 3.
    EXPECT_EQ(decoded.value().width(), 2.0); // displayed portrait
    EXPECT_EQ(decoded.value().pixelWidth(), 3);

    DecodeOptions asStored;
    asStored.readExifOrientation = false;
    EXPECT_EQ(decodeImage(jpeg, asStored).value().orientation(), ImageOrientation::Up);
}

TEST(ExifTest, PictureWithoutExifHasNothingToTell) {
    const ExifInfo info = readExif(plainJpeg());
    EXPECT_FALSE(info.orientation.has_value());
    EXPECT_FALSE(info.dateTime.has_value());
    EXPECT_FALSE(readExif("not a picture at all").orientation.has_value());
}

TEST(ExifTest, OrientationValuesMapBothWays) {
    struct Case {
        int exif;
        ImageOrientation ours;
    };
    for (const Case& c : {Case{1, ImageOrientation::Up}, Case{2, ImageOrientation::UpMirrored},
                          Case{3, ImageOrientation::Down}, Case{4, ImageOrientation::DownMirrored},
                          Case{5, ImageOrientation::LeftMirrored}, Case{6, ImageOrientation::Right},
                          Case{7, ImageOrientation::RightMirrored}, Case{8, ImageOrientation::Left}}) {
        EXPECT_EQ(orientationFromExif(c.exif), c.ours) << c.exif;
        EXPECT_EQ(exifFromOrientation(c.ours), c.exif);
    }
    EXPECT_FALSE(orientationFromExif(0).has_value());
    EXPECT_FALSE(orientationFromExif(9).has_value());
    // 42 lies outside 1 to 8, so the orientation tag in the block reads as absent rather than as
    // some orientation.
    EXPECT_EQ(readExif(testing::withExif(plainJpeg(), 42, "x")).orientation, std::nullopt);
}

} // namespace
} // namespace tendril::platform
