/*
 * Round-trips pictures through encodePng, encodeJpeg and decodeImage and checks what each path
 * keeps: PNG keeps exact pixels and alpha, JPEG keeps size and colour within a small tolerance,
 * and encoding writes the picture as displayed rather than as stored. Decoding is held to limits:
 * DecodeOptions::maxPixels, a cap on progressive scans, and a refusal of headers that claim huge
 * sizes. Each of these comes back as a failed result. The four-colour, 16-bit and altered files
 * come from CodecFixtures.h.
 */
#include "platform/graphics/ImageCodec.h"

#include "platform/graphics/CodecFixtures.h"
#include "platform/graphics/TestPictures.h"

#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

namespace tendril::platform {
namespace {

using testing::filled;

TEST(ImageCodecTest, PngKeepsPixelsAndAlpha) {
    Image picture = testing::pictureOf({"AB.", "CDE"});
    // samePixels compares exactly, so the PNG path must give back this partly transparent pixel
    // unchanged.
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
    // Quality 0 must come out smaller than quality 1 on the same flat picture, which shows the
    // quality value reaches the encoder.
    EXPECT_LT(worst.value().size(), best.value().size());
    auto decoded = decodeImage(best.value());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value().pixelWidth(), 64);
    EXPECT_EQ(decoded.value().pixelHeight(), 48);
    const Rgba p = decoded.value().pixelAt(30, 20);
    // Lossy coding may move each channel by up to 2 levels on a flat colour. Alpha must be 255
    // because JPEG stores no alpha.
    EXPECT_LE(std::abs(p.r - 200), 2);
    EXPECT_LE(std::abs(p.g - 120), 2);
    EXPECT_LE(std::abs(p.b - 40), 2);
    EXPECT_EQ(p.a, 255);
}

TEST(ImageCodecTest, EncodingShowsThePictureAsDisplayed) {
    Image tall = filled(4, 2, {0, 0, 0, 255});
    // Stored 4 by 2 and tagged Right, the picture displays 2 wide and 4 tall. The decoded pixel
    // sides are 2 by 4, so the encoder turned the pixels themselves.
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
    // The limit is inclusive: 1199 refuses the 40 by 30 picture and 1200 accepts it, in both
    // formats.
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
    // Truncated copies, empty input and a GIF signature must each come back as a failed result.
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
    // Quality is clamped to 0..1. Below 0 and NaN encode byte for byte like 0, and above 1 like 1.
    EXPECT_EQ(encodeJpeg(picture, -3.0).value(), worst.value());
    EXPECT_EQ(encodeJpeg(picture, std::numeric_limits<double>::quiet_NaN()).value(), worst.value());
    EXPECT_EQ(encodeJpeg(picture, 7.0).value(), best.value());
}

TEST(ImageCodecTest, EmptyPicturesDoNotEncode) {
    // A zero side on either axis fails to encode, in both formats.
    EXPECT_FALSE(encodeJpeg(Image(0, 0), 1.0).ok());
    EXPECT_FALSE(encodePng(Image(0, 5)).ok());
}

// Inks as stored in an Adobe CMYK file (inverted: 255 = none) and the RGB they print as.
TEST(ImageCodecTest, FourColourJpegsDecodeToTheirRgb) {
    struct Case {
        std::uint8_t c, m, y, k;
        Rgba expected;
    };
    const Case cases[] = {
        {255, 255, 255, 255, {255, 255, 255, 255}}, // no ink: paper white
        {0, 255, 255, 255, {0, 255, 255, 255}},     // full cyan
        {255, 255, 0, 255, {255, 255, 0, 255}},     // full yellow
        {255, 255, 255, 0, {0, 0, 0, 255}},         // full black
        {255, 128, 255, 128, {128, 64, 128, 255}},  // half magenta over half black
    };
    // Each case is a flat 16 by 16 four-colour JPEG, checked at its centre within 3 levels. The
    // expectations follow stored ink times stored black over 255. For half magenta over half
    // black: red 255*128/255 = 128, green 128*128/255 ≈ 64.
    for (const Case& c : cases) {
        const std::string jpeg = testing::cmykJpeg(16, 16, c.c, c.m, c.y, c.k);
        auto decoded = decodeImage(jpeg);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        const Rgba p = decoded.value().pixelAt(8, 8);
        EXPECT_LE(std::abs(p.r - c.expected.r), 3) << int(p.r);
        EXPECT_LE(std::abs(p.g - c.expected.g), 3) << int(p.g);
        EXPECT_LE(std::abs(p.b - c.expected.b), 3) << int(p.b);
        EXPECT_EQ(p.a, 255);
    }
}

TEST(ImageCodecTest, UntaggedSixteenBitPngsAreReadAsSrgb) {
    // Taken as linear light, 0x8080 would come out near 188 instead of 128.
    auto decoded = decodeImage(testing::untagged16BitPng(4, 2, 0x8080, 0x2020, 0xFFFF));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const Rgba p = decoded.value().pixelAt(1, 1);
    // Read as sRGB, 0x8080 and 0x2020 scale to 128 and 32 in 8 bits, and 0xFFFF to exactly 255.
    EXPECT_LE(std::abs(p.r - 128), 1) << int(p.r);
    EXPECT_LE(std::abs(p.g - 32), 1) << int(p.g);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.a, 255);
}

TEST(ImageCodecTest, ProgressiveJpegsWithTooManyScansFail) {
    const std::string progressive = testing::progressiveJpeg(64, 48);
    auto plain = decodeImage(progressive);
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    // A few dozen extra scans are still a picture, so the limit is what refuses the rest.
    auto some = decodeImage(testing::withEmptyScans(progressive, 40));
    ASSERT_TRUE(some.ok()) << some.error().message;
    EXPECT_EQ(some.value().pixelWidth(), 64);

    // 20000 empty scans, over 200000 bytes, must trip the scan limit. The message must mention
    // scans so the cause can be told apart from other failures.
    const std::string hostile = testing::withEmptyScans(progressive, 20000);
    EXPECT_GT(hostile.size(), 200'000u);
    auto refused = decodeImage(hostile);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("scans"), std::string::npos) << refused.error().message;
}

TEST(ImageCodecTest, PicturesClaimingTooManyPixelsAreRefusedAsTooLarge) {
    auto small = encodeJpeg(filled(8, 8, {1, 2, 3, 255}), 0.5);
    ASSERT_TRUE(small.ok());
    // An 8 by 8 JPEG with its size rewritten, and a PNG header, each claim 10000 by 10000, that is
    // 100 million pixels. Both must fail with exactly pictureTooLargeMessage.
    for (const std::string& bytes :
         {testing::withClaimedSize(small.value(), 10000, 10000), testing::pngClaiming(10000, 10000)}) {
        auto decoded = decodeImage(bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().message, pictureTooLargeMessage);
    }
}

} // namespace
} // namespace tendril::platform
