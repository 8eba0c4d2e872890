/*
 * Checks the pixel operations on Image. orientedUp bakes any of the eight orientations into
 * upright pixels, and rotatedByDegrees turns by any angle. fitInto scales into a box with
 * transparent margins, while fillInto crops the overflow. overlaid composites an overlay stretched
 * over the canvas. Pictures are built from letter rows with pictureOf, so each expectation reads
 * as the displayed picture, and samePixels compares them exactly.
 */
#include "platform/graphics/ImageDrawing.h"

#include "platform/graphics/TestPictures.h"

#include <limits>

#include <gtest/gtest.h>

namespace tendril::platform {
namespace {

using testing::filled;
using testing::pictureOf;
using testing::samePixels;

// The stored 3 by 2 picture every orientation case starts from.
const std::vector<std::string> stored = {"ABC", "DEF"};

// Pairs an orientation with the rows the stored picture shows when displayed that way.
struct OrientationCase {
    ImageOrientation orientation;
    std::vector<std::string> displayed;
};

class OrientationTest : public ::testing::TestWithParam<OrientationCase> {};

// orientedUp must give an Up image of the same displayed size whose stored pixels are the
// displayed rows. For Right, the left column D-over-A becomes the top row, giving DA, EB, FC.
TEST_P(OrientationTest, UprightCopyLooksLikeTheDisplayedPicture) {
    const OrientationCase& c = GetParam();
    const Image image = pictureOf(stored, c.orientation);
    const Image up = orientedUp(image);
    EXPECT_EQ(up.orientation(), ImageOrientation::Up);
    EXPECT_EQ(up.width(), image.width());
    EXPECT_EQ(up.height(), image.height());
    EXPECT_TRUE(samePixels(up, pictureOf(c.displayed)));
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, OrientationTest,
    ::testing::Values(OrientationCase{ImageOrientation::Up, {"ABC", "DEF"}},
                      OrientationCase{ImageOrientation::Down, {"FED", "CBA"}},
                      OrientationCase{ImageOrientation::Left, {"CF", "BE", "AD"}},
                      OrientationCase{ImageOrientation::Right, {"DA", "EB", "FC"}},
                      OrientationCase{ImageOrientation::UpMirrored, {"CBA", "FED"}},
                      OrientationCase{ImageOrientation::DownMirrored, {"DEF", "ABC"}},
                      OrientationCase{ImageOrientation::LeftMirrored, {"AD", "BE", "CF"}},
                      OrientationCase{ImageOrientation::RightMirrored, {"FC", "EB", "DA"}}));

TEST(ImageDrawingTest, PortraitCameraPictureBecomesUprightPortrait) {
    // A 2592 by 1936 landscape image tagged Right displays as portrait, so the upright copy swaps
    // the pixel sides.
    const Image camera(2592, 1936, 1.0f, ImageOrientation::Right);
    const Image up = orientedUp(camera);
    EXPECT_EQ(up.pixelWidth(), 1936);
    EXPECT_EQ(up.pixelHeight(), 2592);
}

TEST(ImageDrawingTest, QuarterTurnsAreExactAndTwoMakeAHalfTurn) {
    const Image picture = pictureOf({"ABC", "DEF"});
    // Plus 90 turns the same way as orientation Right, giving DA, EB, FC. Minus 90 matches Left,
    // and 360 gives the picture back.
    const Image quarter = rotatedByDegrees(picture, 90);
    EXPECT_TRUE(samePixels(quarter, pictureOf({"DA", "EB", "FC"})));
    const Image twice = rotatedByDegrees(quarter, 90);
    EXPECT_TRUE(samePixels(twice, rotatedByDegrees(picture, 180)));
    EXPECT_TRUE(samePixels(twice, pictureOf({"FED", "CBA"})));
    EXPECT_TRUE(samePixels(rotatedByDegrees(picture, -90), pictureOf({"CF", "BE", "AD"})));
    EXPECT_TRUE(samePixels(rotatedByDegrees(picture, 360), picture));
}

TEST(ImageDrawingTest, ObliqueTurnGetsTheBoundingBox) {
    const Image turned = rotatedByDegrees(filled(10, 10, {255, 0, 0, 255}), 45);
    EXPECT_EQ(turned.pixelWidth(), 15); // 10 * sqrt(2) = 14.14 rounded up
    EXPECT_EQ(turned.pixelHeight(), 15);
    // The corners of the bounding box lie outside the turned square and stay transparent; the
    // centre stays red.
    EXPECT_EQ(turned.pixelAt(0, 0).a, 0);
    EXPECT_EQ(turned.pixelAt(7, 7), (Rgba{255, 0, 0, 255}));
}

TEST(ImageDrawingTest, FitNeverEnlargesAndLeavesTransparentMargins) {
    // The scale is min(200/100, 200/50) = 2, capped at 1, so the 100 by 50 picture keeps its size.
    // Centred, red spans x 50..149 and y 75..124. The probes sit on both sides of each edge.
    const Image fitted = fitInto(filled(100, 50, {255, 0, 0, 255}), 200, 200);
    ASSERT_EQ(fitted.pixelWidth(), 200);
    ASSERT_EQ(fitted.pixelHeight(), 200);
    const Rgba red{255, 0, 0, 255};
    const Rgba clear{0, 0, 0, 0};
    struct Probe {
        int x, y;
        Rgba expected;
    };
    for (const Probe& p :
         {Probe{100, 100, red}, Probe{49, 100, clear}, Probe{50, 100, red}, Probe{149, 100, red},
          Probe{150, 100, clear}, Probe{100, 74, clear}, Probe{100, 75, red}, Probe{100, 124, red},
          Probe{100, 125, clear}, Probe{0, 0, clear}}) {
        EXPECT_EQ(fitted.pixelAt(p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST(ImageDrawingTest, FillCoversTheBoxAndCutsTheOverflow) {
    // Left half red, right half blue; at scale 4 the picture is 400 wide and loses 100
    // on each side, so the red-blue edge stays in the middle.
    Image source = filled(100, 50, {255, 0, 0, 255});
    for (int y = 0; y < 50; ++y) {
        for (int x = 50; x < 100; ++x) {
            source.setPixel(x, y, {0, 0, 255, 255});
        }
    }
    const Image filledBox = fillInto(source, 200, 200);
    ASSERT_EQ(filledBox.pixelWidth(), 200);
    ASSERT_EQ(filledBox.pixelHeight(), 200);
    EXPECT_EQ(filledBox.pixelAt(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(filledBox.pixelAt(95, 199), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(filledBox.pixelAt(104, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(filledBox.pixelAt(199, 199), (Rgba{0, 0, 255, 255}));
}

TEST(ImageDrawingTest, FractionalCanvasIsFilledToItsEdges) {
    const Image camera = filled(2592, 1936, {0, 128, 0, 255});
    // The box is 2592*640/1936 ≈ 856.86 wide and the canvas becomes 857. The picture must still
    // cover column 856 rather than leave a transparent last column.
    const Image fitted = fitInto(camera, 2592.0 * 640 / 1936, 640);
    EXPECT_EQ(fitted.pixelWidth(), 857);
    EXPECT_EQ(fitted.pixelHeight(), 640);
    for (int x : {0, 856}) {
        for (int y : {0, 639}) {
            EXPECT_EQ(fitted.pixelAt(x, y), (Rgba{0, 128, 0, 255})) << x << "," << y;
        }
    }
}

TEST(ImageDrawingTest, LargeReductionsAverageTheWholePicture) {
    // Fine stripes one pixel wide: any reduction that samples instead of averaging shows
    // them as black or white; an average is mid grey everywhere.
    Image stripes(1600, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            stripes.setPixel(x, y, x % 2 == 0 ? Rgba{0, 0, 0, 255} : Rgba{254, 254, 254, 255});
    // 1600 by 1200 into 200 by 150 is an 8-fold reduction. Averaging alternate 0 and 254 columns
    // gives 127 everywhere.
    const Image small = fitInto(stripes, 200, 150);
    ASSERT_EQ(small.pixelWidth(), 200);
    ASSERT_EQ(small.pixelHeight(), 150);
    for (int x : {0, 57, 100, 199}) {
        for (int y : {0, 75, 149}) {
            const Rgba p = small.pixelAt(x, y);
            EXPECT_NEAR(p.r, 127, 2) << x << "," << y;
            EXPECT_EQ(p.a, 255) << x << "," << y;
        }
    }
    // A half-transparent picture keeps its alpha; odd sides lose nothing at the edges.
    const Image glass = fitInto(filled(1001, 777, {60, 30, 0, 128}), 250, 194);
    for (int x : {0, 249}) {
        for (int y : {0, 193}) EXPECT_EQ(glass.pixelAt(x, y), (Rgba{60, 30, 0, 128})) << x << "," << y;
    }
}

TEST(ImageDrawingTest, OutlandishCanvasSizesGiveAnEmptyCanvas) {
    const Image picture = filled(4, 4, {1, 2, 3, 255});
    // Sides of 1e12 and 1e6, a negative side and NaN each give a canvas with zero pixels. A fill
    // 32767 wide is still made.
    for (double side : {1e12, 1e6, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        const Image out = fitInto(picture, side, side);
        EXPECT_EQ(out.pixelWidth() * out.pixelHeight(), 0) << side;
    }
    EXPECT_EQ(fillInto(picture, 32767, 1).pixelWidth(), 32767);
}

TEST(ImageDrawingTest, FitAppliesTheOrientation) {
    // fitInto applies Right first, so the 2 by 3 box holds the turned picture at scale 1 with no
    // margins.
    const Image fitted = fitInto(pictureOf({"ABC", "DEF"}, ImageOrientation::Right), 2, 3);
    EXPECT_TRUE(samePixels(fitted, pictureOf({"DA", "EB", "FC"})));
}

TEST(ImageDrawingTest, OverlayStretchesOverTheCanvas) {
    const Rgba halfRed{128, 0, 0, 128};
    // A 2 by 2 half-red mark whose bottom-right pixel is fully clear. Stretched over the 4 by 4
    // canvas, each mark pixel covers a 2 by 2 block.
    Image mark = filled(2, 2, halfRed);
    mark.setPixel(1, 1, {0, 0, 0, 0});
    // Over a transparent picture the overlay is all there is.
    const Image overTransparent = overlaid(Image(4, 4), mark);
    EXPECT_EQ(overTransparent.pixelAt(0, 0), halfRed);
    EXPECT_EQ(overTransparent.pixelAt(3, 3).a, 0);
    // Over an opaque picture it blends, and its transparent corner lets the picture through.
    const Image overBlue = overlaid(filled(4, 4, {0, 0, 255, 255}), mark);
    // Over blue, blue becomes 255 times (1 - 128/255) = 127, red stays 128 and alpha becomes 255.
    EXPECT_EQ(overBlue.pixelAt(0, 0), (Rgba{128, 0, 127, 255}));
    EXPECT_EQ(overBlue.pixelAt(3, 3), (Rgba{0, 0, 255, 255}));
}

} // namespace
} // namespace tendril::platform
