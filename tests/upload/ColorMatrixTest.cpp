/*
 * Checks the colour-matrix code in two ways. The first test runs fixed pixels through
 * ImageUtil::processImage with enhanceColorMatrix to pin down its truncate-then-clamp arithmetic.
 * The second runs random buffers through every kernel from colorMatrixKernels and requires each to
 * match the first kernel, named "plain", byte for byte. It also calls applyColorMatrix with the
 * same buffer as source and destination, so working in place must give the same bytes as writing
 * to a separate output.
 */
#include "upload/ColorMatrix.h"
#include "upload/ImageUtil.h"

#include <random>

#include <gtest/gtest.h>

namespace tendril {
namespace {

using platform::Image;
using platform::Rgba;

// Each case is one pixel. The expected channels are the fractional results truncated toward zero
// and then clamped to 0..255, so 116.9 becomes 116 and anything past 255 becomes 255. Alpha (255,
// 0 or 128 here) comes out unchanged in every case.
TEST(ColorMatrixTest, EnhancementTruncatesAndClamps) {
    struct Case {
        Rgba in;
        Rgba out;
    };
    for (const Case& c :
         {Case{{100, 100, 100, 255}, {116, 106, 96, 255}}, // 116.9, 106.9, 96.9
          Case{{255, 255, 255, 255}, {255, 255, 255, 255}}, Case{{30, 30, 30, 255}, {0, 0, 0, 255}},
          Case{{38, 38, 38, 255}, {0, 0, 0, 255}}, // red -0.9 truncates to 0
          Case{{0, 0, 0, 0}, {0, 0, 0, 0}}, Case{{200, 50, 10, 128}, {255, 12, 0, 128}}}) {
        Image picture(1, 1);
        picture.setPixel(0, 0, c.in);
        const auto out = ImageUtil::processImage(picture, enhanceColorMatrix);
        ASSERT_EQ(out->pixelWidth(), 1);
        // The channels are printed as int because a uint8_t would stream as a character.
        EXPECT_EQ(out->pixelAt(0, 0), c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
    }
}

TEST(ColorMatrixTest, EveryKernelGivesThePlainBytes) {
    // A fixed seed makes the inputs, and so any failure, repeat from run to run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> weight(-3.0f, 3.0f);
    std::uniform_real_distribution<float> offset(-400.0f, 400.0f);
    // An odd count so every vector path also runs its tail.
    const std::size_t pixels = 16 * 37 + 13;
    std::vector<std::uint8_t> in(pixels * 4);
    for (auto& b : in) {
        b = static_cast<std::uint8_t>(byte(random));
    }
    std::vector<ColorMatrix> matrices{enhanceColorMatrix};
    for (int n = 0; n < 20; ++n) {
        ColorMatrix m;
        for (std::size_t i = 0; i < m.size(); ++i) {
            // Entries with i % 5 == 4 get an offset in -400..400 and the rest a weight in -3..3.
            // The sums then overshoot both ends of the byte range, so every kernel's clamping is
            // exercised.
            m[i] = i % 5 == 4 ? offset(random) : weight(random);
        }
        matrices.push_back(m);
    }
    const auto kernels = colorMatrixKernels();
    ASSERT_EQ(kernels.front().name, "plain");
    for (const ColorMatrix& m : matrices) {
        std::vector<std::uint8_t> expected(in.size());
        // The plain kernel's output is the reference; it is compared against every kernel, itself
        // included.
        kernels.front().apply(m, in.data(), expected.data(), pixels);
        for (const auto& kernel : kernels) {
            std::vector<std::uint8_t> out(in.size());
            kernel.apply(m, in.data(), out.data(), pixels);
            EXPECT_EQ(out, expected) << kernel.name;
        }
        std::vector<std::uint8_t> inPlace = in;
        applyColorMatrix(m, inPlace.data(), inPlace.data(), pixels);
        EXPECT_EQ(inPlace, expected);
    }
}

} // namespace
} // namespace tendril
