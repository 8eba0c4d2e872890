/*
 * Exercises the photo effects. effectOverlayName maps tags 2 to 4 to frame file names, and
 * renderEffect applies tag 1's colour matrix or one of those frames. EffectEditor keeps a reduced
 * preview, the chosen effect and any quarter turns in step with a full-size result. The suite
 * writes flat 2×2 overlays into a temporary resources folder once, and each fixture binds the
 * bundle to that folder, so a frame's result follows from its overlay colour alone. ImageUtil's
 * overlay lookup, rotation and orientation fixing are covered too.
 */
#include "upload/Effects.h"
#include "upload/EffectEditor.h"
#include "upload/ImageUtil.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TestPictures.h"
#include "support/TempFolder.h"

#include <memory>

#include <gtest/gtest.h>

namespace tendril {
namespace {

using platform::Image;
using platform::makeImage;
using platform::Rgba;

// Each frame overlay is one flat colour at half alpha, so a stacked frame would show as
// a blend of two colours.
const Rgba springColour{100, 0, 0, 128};
const Rgba gorgeousColour{0, 100, 0, 128};
const Rgba waveColour{0, 0, 100, 128};

class EffectsTest : public ::testing::Test {
protected:
    // Runs once before any fixture is built. It points AppHome into the temporary folder and, for
    // each effect name, writes both a full-size PNG and an "_s" one, so both EffectSize values
    // find a file.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testing::TempFolder>();
        platform::AppHome::current().configure(folder_->path() / "home");
        const auto resources = folder_->path() / "resources";
        std::filesystem::create_directories(resources);
        const std::pair<const char*, Rgba> overlays[] = {
            {"spring", springColour}, {"gorgeous", gorgeousColour}, {"wave", waveColour}};
        for (const auto& [name, colour] : overlays) {
            for (const char* suffix : {".png", "_s.png"}) {
                auto png = platform::encodePng(testing::filled(2, 2, colour));
                ASSERT_TRUE(png.ok());
                ASSERT_TRUE(
                    platform::files::writeAtomically(resources / (std::string(name) + suffix), png.value()));
            }
        }
    }
    // Deletes the temporary folder after the last test.
    static void TearDownTestSuite() { folder_.reset(); }

    // The pointer is static so the overlay files outlive single tests. The member initialiser
    // below dereferences it, which is valid only because SetUpTestSuite has already run when a
    // fixture is built.
    static std::unique_ptr<testing::TempFolder> folder_;
    // The overlays come from the suite's folder, whatever bundle earlier tests used.
    platform::BundleScope bundle_{folder_->path() / "resources"};
};

std::unique_ptr<testing::TempFolder> EffectsTest::folder_;

TEST_F(EffectsTest, OverlayNamesFollowTheTagsAndSizes) {
    // Tags 2, 3 and 4 map to spring, gorgeous and wave; the thumbnail size adds "_s" before the
    // extension.
    EXPECT_EQ(effectOverlayName(2, EffectSize::Full), "spring.png");
    EXPECT_EQ(effectOverlayName(3, EffectSize::Thumbnail), "gorgeous_s.png");
    EXPECT_EQ(effectOverlayName(4, EffectSize::Full), "wave.png");
    // Tags with no frame have no overlay name, including tag 1, whose effect is a colour matrix.
    EXPECT_EQ(effectOverlayName(0, EffectSize::Full), "");
    EXPECT_EQ(effectOverlayName(1, EffectSize::Full), "");
    EXPECT_EQ(effectOverlayName(5, EffectSize::Full), "");
}

TEST_F(EffectsTest, EachTagRendersFromTheGivenPictureAlone) {
    const auto picture = makeImage(testing::filled(8, 6, {0, 0, 0, 255}));
    // Tag 0 hands back the very picture it was given.
    EXPECT_EQ(renderEffect(picture, 0), picture);

    const auto enhanced = renderEffect(picture, 1);
    ASSERT_TRUE(enhanced);
    // Black stays black under the enhancement matrix, as the clamping in the colour-matrix tests
    // predicts.
    EXPECT_EQ(enhanced->pixelAt(3, 3), (Rgba{0, 0, 0, 255}));

    struct Frame {
        int tag;
        Rgba expected; // half of the overlay colour over black
    };
    // The 2×2 overlay covers the whole 8×6 picture. The centre and the corner therefore show the
    // same colour, and the size stays 8×6 at both effect sizes.
    for (const Frame& f :
         {Frame{2, {100, 0, 0, 255}}, Frame{3, {0, 100, 0, 255}}, Frame{4, {0, 0, 100, 255}}}) {
        for (EffectSize size : {EffectSize::Full, EffectSize::Thumbnail}) {
            const auto framed = renderEffect(picture, f.tag, size);
            ASSERT_TRUE(framed) << f.tag;
            EXPECT_EQ(framed->pixelWidth(), 8);
            EXPECT_EQ(framed->pixelHeight(), 6);
            EXPECT_EQ(framed->pixelAt(4, 3), f.expected) << f.tag;
            EXPECT_EQ(framed->pixelAt(0, 0), f.expected) << f.tag;
        }
    }
    // Tags outside 0..4 and a null picture both give no picture.
    EXPECT_EQ(renderEffect(picture, 5), nullptr);
    EXPECT_EQ(renderEffect(picture, -1), nullptr);
    EXPECT_EQ(renderEffect(nullptr, 1), nullptr);
}

TEST_F(EffectsTest, MissingOverlayYieldsNoPicture) {
    // setMark gives null both for a name with no file and for a name that climbs out of the
    // resources folder with "..".
    EXPECT_EQ(ImageUtil::setMark(testing::filled(2, 2, {0, 0, 0, 255}), "missing.png"), nullptr);
    EXPECT_EQ(ImageUtil::setMark(testing::filled(2, 2, {0, 0, 0, 255}), "../spring.png"), nullptr);
}

TEST_F(EffectsTest, ColourEffectAfterTwoQuarterTurnsWorksOnTheTurnedPicture) {
    const auto picture = makeImage(testing::pictureOf({"ABC", "DEF"}));
    // Two 90-degree turns make a half turn, reversing both rows and columns, so "ABC"/"DEF"
    // becomes "FED"/"CBA". The enhancement must then work on the turned pixels.
    const auto turned = ImageUtil::imageRotated(*ImageUtil::imageRotated(*picture, 90), 90);
    const auto rendered = renderEffect(turned, 1);
    const auto expected = ImageUtil::processImage(testing::pictureOf({"FED", "CBA"}), enhanceColorMatrix);
    EXPECT_TRUE(testing::samePixels(*rendered, *expected));
}

TEST(ImageUtilTest, FixOrientationKeepsAnUprightPictureItself) {
    const auto up = makeImage(testing::pictureOf({"AB"}));
    // An Up picture comes back as the same object. One tagged Right is redrawn upright as a new
    // image, so "AB" becomes one column with A above B.
    EXPECT_EQ(ImageUtil::fixOrientation(up), up);
    const auto right = makeImage(testing::pictureOf({"AB"}, platform::ImageOrientation::Right));
    const auto fixed = ImageUtil::fixOrientation(right);
    EXPECT_NE(fixed, right);
    EXPECT_EQ(fixed->orientation(), platform::ImageOrientation::Up);
    EXPECT_TRUE(testing::samePixels(*fixed, testing::pictureOf({"A", "B"})));
}

// A picture whose every pixel differs, so a turn or a wrong scale shows.
platform::Image gradient(int width, int height) {
    platform::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           {static_cast<std::uint8_t>(x * 255 / width),
                            static_cast<std::uint8_t>(y * 255 / height),
                            static_cast<std::uint8_t>((x + y) % 256), 255});
    return image;
}

TEST_F(EffectsTest, EditorPreviewsOnAReducedCopyAndRendersTheChoiceAtFullSize) {
    const auto picture = makeImage(gradient(1200, 900));
    // With a limit of 640, the 1200×900 picture previews at 640×480: the longer side comes down to
    // 640 and 900 × 640 / 1200 = 480.
    EffectEditor editor(picture, 640);
    ASSERT_TRUE(editor.preview());
    EXPECT_EQ(editor.preview()->pixelWidth(), 640);
    EXPECT_EQ(editor.preview()->pixelHeight(), 480);
    EXPECT_FALSE(editor.isRendered());
    // Before any choice, the final picture is the original object itself.
    EXPECT_EQ(editor.finalPicture(), picture);

    // Tags from 1 up to but not including effectCount. Each choice shows its effect on the preview
    // and renders it afresh on the full-size picture.
    for (int tag = 1; tag < effectCount; ++tag) {
        const auto shown = editor.choose(tag);
        ASSERT_TRUE(shown) << tag;
        EXPECT_TRUE(editor.isRendered());
        EXPECT_TRUE(testing::samePixels(*shown, *renderEffect(editor.preview(), tag))) << tag;
        const auto full = editor.finalPicture();
        ASSERT_TRUE(full);
        EXPECT_TRUE(testing::samePixels(*full, *renderEffect(picture, tag))) << tag;
    }
    // Frames never stack: after 2 and then 3 only the "gorgeous" frame is on the picture.
    editor.choose(2);
    editor.choose(3);
    const auto framed = editor.finalPicture();
    EXPECT_TRUE(testing::samePixels(*framed, *ImageUtil::setMark(*picture, "gorgeous.png")));

    // Choosing 0 returns to the original state: nothing is rendered and the original object is the
    // result.
    editor.choose(0);
    EXPECT_FALSE(editor.isRendered());
    EXPECT_EQ(editor.finalPicture(), picture);
    // A small picture is previewed as it is.
    const auto small = makeImage(gradient(300, 200));
    EXPECT_EQ(EffectEditor(small, 640).preview(), small);
}

// Covers two orders. Turning before any effect turns the working picture, which later effects
// start from. Turning after an effect turns only the rendered result.
TEST_F(EffectsTest, EditorTurnsTheWorkingPictureInTheOriginalStateAndTheResultWhenRendered) {
    const auto picture = makeImage(gradient(120, 80));
    {
        EffectEditor editor(picture, 640);
        editor.rotate();
        editor.rotate();
        editor.choose(1);
        const auto halfTurned = ImageUtil::imageRotated(*picture, 180);
        // After two turns, the working picture itself is the half-turned copy, and the effect is
        // drawn on it.
        EXPECT_TRUE(testing::samePixels(*editor.finalPicture(), *renderEffect(halfTurned, 1)));
        EXPECT_TRUE(testing::samePixels(*editor.editData(), *halfTurned));
    }
    {
        EffectEditor editor(picture, 640);
        editor.choose(2);
        editor.rotate();
        const auto expected = ImageUtil::imageRotated(*renderEffect(picture, 2), 90);
        // The 120×80 picture, under the 640 limit, is its own preview; after a quarter turn its
        // rendered preview is 80 wide.
        EXPECT_EQ(editor.renderedPreview()->pixelWidth(), 80);
        EXPECT_TRUE(testing::samePixels(*editor.finalPicture(), *expected));
        // The working picture stayed as it was: back in the original state nothing is turned.
        editor.choose(0);
        EXPECT_EQ(editor.finalPicture(), picture);
        // A new effect starts again from the working picture, without the earlier turn.
        editor.choose(4);
        EXPECT_TRUE(testing::samePixels(*editor.finalPicture(), *renderEffect(picture, 4)));
    }
}

} // namespace
} // namespace tendril
