#include "platform/graphics/ImageCodec.h"

#include "platform/graphics/TestPictures.h"

#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

namespace tendril::platform {
namespace {

using testing::filled;

TEST(ImageCodecTest, PngKeepsPixelsAndAlpha) {
    Image picture = testing::pictureOf({"AB.", "CDE"});
    picture.setPixel(1, 1, {64, 32, 0, 128}); // half-transparent, premultiplied
    auto png = encodePng(picture);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(sniffImageFormat(png.value()), ImageFormat::Png);
    auto decoded = decodeImage(png.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_TRUE(testing::samePixels(decoded.value(), picture));
}

TEST(ImageCodecTest, JpegRoundTripKeepsSizeAndColourAndQualitySetsTheSize) {
    const Image picture = filled(64, 48, {200, 120, 40, 255});
    auto best = encodeJpeg(picture, 1.0);
    auto worst = encodeJpeg(picture, 0.0);
    ASSERT_TRUE(best.ok());
    ASSERT_TRUE(worst.ok());
    EXPECT_LT(worst.value().size(), best.value().size());
    auto decoded = decodeImage(best.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value().pixelWidth(), 64);
    EXPECT_EQ(decoded.value().pixelHeight(), 48);
    const Rgba p = decoded.value().pixelAt(30, 20);
    EXPECT_LE(std::abs(p.r - 200), 2);
    EXPECT_LE(std::abs(p.g - 120), 2);
    EXPECT_LE(std::abs(p.b - 40), 2);
    EXPECT_EQ(p.a, 255);
}

TEST(ImageCodecTest, EncodingShowsThePictureAsDisplayed) {
    Image tall = filled(4, 2, {0, 0, 0, 255});
    auto jpeg = encodeJpeg(tall.withOrientation(ImageOrientation::Right), 0.8);
    ASSERT_TRUE(jpeg.ok());
    auto decoded = decodeImage(jpeg.value());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value().pixelWidth(), 2);
    EXPECT_EQ(decoded.value().pixelHeight(), 4);
}

TEST(ImageCodecTest, RefusesPicturesAboveThePixelLimit) {
    auto png = encodePng(filled(40, 30, {1, 2, 3, 255}));
    auto jpeg = encodeJpeg(filled(40, 30, {1, 2, 3, 255}), 0.5);
    ASSERT_TRUE(png.ok() && jpeg.ok());
    DecodeOptions small;
    small.maxPixels = 40 * 30 - 1;
    EXPECT_FALSE(decodeImage(png.value(), small).ok());
    EXPECT_FALSE(decodeImage(jpeg.value(), small).ok());
    small.maxPixels = 40 * 30;
    EXPECT_TRUE(decodeImage(png.value(), small).ok());
    EXPECT_TRUE(decodeImage(jpeg.value(), small).ok());
}

TEST(ImageCodecTest, DamagedBytesFailAsValues) {
    auto jpeg = encodeJpeg(filled(40, 30, {1, 2, 3, 255}), 0.5);
    auto png = encodePng(filled(40, 30, {1, 2, 3, 255}));
    ASSERT_TRUE(jpeg.ok() && png.ok());
    std::string brokenJpeg = jpeg.value().substr(0, 20);
    std::string brokenPng = png.value().substr(0, 40);
    for (const std::string& bytes : {std::string(), std::string("GIF89a"), brokenJpeg, brokenPng}) {
        EXPECT_FALSE(decodeImage(bytes).ok()) << bytes.size();
    }
}

TEST(ImageCodecTest, QualityOutsideTheRangeIsBounded) {
    const Image picture = filled(16, 16, {9, 9, 9, 255});
    const auto worst = encodeJpeg(picture, 0.0);
    const auto best = encodeJpeg(picture, 1.0);
    EXPECT_EQ(encodeJpeg(picture, -3.0).value(), worst.value());
    EXPECT_EQ(encodeJpeg(picture, std::numeric_limits<double>::quiet_NaN()).value(), worst.value());
    EXPECT_EQ(encodeJpeg(picture, 7.0).value(), best.value());
}

TEST(ImageCodecTest, EmptyPicturesDoNotEncode) {
    EXPECT_FALSE(encodeJpeg(Image(0, 0), 1.0).ok());
    EXPECT_FALSE(encodePng(Image(0, 5)).ok());
}

} // namespace
} // namespace tendril::platform
