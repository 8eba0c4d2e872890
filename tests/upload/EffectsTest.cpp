#include "upload/Effects.h"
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
    static void TearDownTestSuite() { folder_.reset(); }

    static std::unique_ptr<testing::TempFolder> folder_;
    // The overlays come from the suite's folder, whatever bundle earlier tests used.
    platform::BundleScope bundle_{folder_->path() / "resources"};
};

std::unique_ptr<testing::TempFolder> EffectsTest::folder_;

TEST_F(EffectsTest, OverlayNamesFollowTheTagsAndSizes) {
    EXPECT_EQ(effectOverlayName(2, EffectSize::Full), "spring.png");
    EXPECT_EQ(effectOverlayName(3, EffectSize::Thumbnail), "gorgeous_s.png");
    EXPECT_EQ(effectOverlayName(4, EffectSize::Full), "wave.png");
    EXPECT_EQ(effectOverlayName(0, EffectSize::Full), "");
    EXPECT_EQ(effectOverlayName(1, EffectSize::Full), "");
    EXPECT_EQ(effectOverlayName(5, EffectSize::Full), "");
}

TEST_F(EffectsTest, EachTagRendersFromTheGivenPictureAlone) {
    const auto picture = makeImage(testing::filled(8, 6, {0, 0, 0, 255}));
    EXPECT_EQ(renderEffect(picture, 0), picture);

    const auto enhanced = renderEffect(picture, 1);
    ASSERT_TRUE(enhanced);
    EXPECT_EQ(enhanced->pixelAt(3, 3), (Rgba{0, 0, 0, 255}));

    struct Frame {
        int tag;
        Rgba expected; // half of the overlay colour over black
    };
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
    EXPECT_EQ(renderEffect(picture, 5), nullptr);
    EXPECT_EQ(renderEffect(picture, -1), nullptr);
    EXPECT_EQ(renderEffect(nullptr, 1), nullptr);
}

TEST_F(EffectsTest, MissingOverlayYieldsNoPicture) {
    EXPECT_EQ(ImageUtil::setMark(testing::filled(2, 2, {0, 0, 0, 255}), "missing.png"), nullptr);
    EXPECT_EQ(ImageUtil::setMark(testing::filled(2, 2, {0, 0, 0, 255}), "../spring.png"), nullptr);
}

TEST_F(EffectsTest, ColourEffectAfterTwoQuarterTurnsWorksOnTheTurnedPicture) {
    const auto picture = makeImage(testing::pictureOf({"ABC", "DEF"}));
    const auto turned = ImageUtil::imageRotated(*ImageUtil::imageRotated(*picture, 90), 90);
    const auto rendered = renderEffect(turned, 1);
    const auto expected = ImageUtil::processImage(testing::pictureOf({"FED", "CBA"}), enhanceColorMatrix);
    EXPECT_TRUE(testing::samePixels(*rendered, *expected));
}

TEST(ImageUtilTest, FixOrientationKeepsAnUprightPictureItself) {
    const auto up = makeImage(testing::pictureOf({"AB"}));
    EXPECT_EQ(ImageUtil::fixOrientation(up), up);
    const auto right = makeImage(testing::pictureOf({"AB"}, platform::ImageOrientation::Right));
    const auto fixed = ImageUtil::fixOrientation(right);
    EXPECT_NE(fixed, right);
    EXPECT_EQ(fixed->orientation(), platform::ImageOrientation::Up);
    EXPECT_TRUE(testing::samePixels(*fixed, testing::pictureOf({"A", "B"})));
}

} // namespace
} // namespace tendril
