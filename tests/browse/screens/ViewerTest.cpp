/*
 * Checks the photo viewer built from a PhotoViewerRoute: zoom limits, the age badge, closing by a
 * tap either as an overlay or when pushed, and saving on a long press. The fixture points
 * TENDRIL_ALBUM at a temporary folder, so saved pictures land where albumFiles() can count them.
 * It also registers the browse screens so makeScreen and pushScreen can build the viewer.
 * overlay() lays the viewer's view on the window above a blank controller, as the detail pages do.
 */
#include "browse/screens/BrowseScreens.h"
#include "browse/screens/PhotoViewController.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "shared/OpenScreen.h"
#include "shared/routes/BrowseRoutes.h"
#include "support/ScreenTestApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tendril {
namespace {

using namespace platform;

// Only the size matters to these tests; the blue channel just varies by column.
ImageRef pictureOf(int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, {40, 120, static_cast<std::uint8_t>(x % 256), 255});
    return makeImage(std::move(picture));
}

class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() {
        // The last argument 1 overwrites any existing value; the destructor removes it again.
        setenv("TENDRIL_ALBUM", album_.path().c_str(), 1);
        registerBrowseScreens(app_.screens());
    }
    ~ViewerTest() override { unsetenv("TENDRIL_ALBUM"); }

    // The viewer laid over the window, as the detail pages show it.
    std::shared_ptr<PhotoViewController> overlay(ImageRef image, std::string difftime = "") {
        // The cast gives null if the route builds another kind of screen. The failure is then
        // recorded and null returned.
        auto viewer = std::dynamic_pointer_cast<PhotoViewController>(
            makeScreen(PhotoViewerRoute{std::move(image), std::move(difftime)}));
        EXPECT_NE(viewer, nullptr);
        if (!viewer) return nullptr;
        // A plain controller gives the window its content before the viewer's view is added on
        // top.
        screen_.show(std::make_shared<ViewController>());
        screen_.window().addSubview(viewer->viewShared());
        // Lets layout run, so zoom scales and frames are final before a test reads them.
        screen_.settle();
        return viewer;
    }
    std::size_t albumFiles() const {
        std::size_t count = 0;
        // An album folder that was never created counts as zero files.
        if (std::filesystem::exists(album_.path()))
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(album_.path()))
                ++count;
        return count;
    }

    testing::TempFolder album_;
    testing::ScreenTestApp app_{"http://127.0.0.1:9"};
    ScreenTester screen_;
};

// The minimum zoom is the smaller of 320/width and 480/height, but never above 1. For 1280x480
// that is min(0.25, 1) = 0.25, giving a 320x120 picture centred at y (480-120)/2 = 180. 200x100
// stays at scale 1, centred at ((320-200)/2, (480-100)/2) = (60, 190).
TEST_F(ViewerTest, ZoomLimitsFitLargePicturesAndKeepSmallOnesAtTheirSize) {
    struct Case {
        int width, height;
        double minimum;
        Point origin; // of the picture on screen, once opened
    };
    for (const Case& c : {Case{640, 960, 0.5, {0, 0}}, Case{200, 100, 1.0, {60, 190}},
                          Case{1280, 480, 0.25, {0, 180}}, Case{320, 480, 1.0, {0, 0}}}) {
        auto viewer = overlay(pictureOf(c.width, c.height));
        ImageScrollView& zoom = *viewer->scrollView();
        EXPECT_DOUBLE_EQ(zoom.minimumZoomScale(), c.minimum) << c.width;
        EXPECT_DOUBLE_EQ(zoom.maximumZoomScale(), 1.0) << c.width;
        EXPECT_DOUBLE_EQ(zoom.zoomScale(), c.minimum) << c.width;
        // Converting the image view's bounds into the scroll view's coordinates gives where the
        // picture sits on screen.
        const Rect shown = zoom.imageView()->convertRectTo(zoom.imageView()->bounds(), &zoom);
        EXPECT_NEAR(shown.x(), c.origin.x, 1e-9) << c.width;
        EXPECT_NEAR(shown.y(), c.origin.y, 1e-9) << c.width;
        // Pinching far out and far in clamps to the maximum and minimum scales.
        zoom.pinch(10);
        EXPECT_DOUBLE_EQ(zoom.zoomScale(), 1.0) << "never beyond one picture pixel per point";
        zoom.pinch(0.01);
        EXPECT_DOUBLE_EQ(zoom.zoomScale(), c.minimum);
    }
}

// The badge keeps its right edge at 280 and is 50, 75 or 100 wide. "83天" is 4 bytes and "14个月" 6,
// both 50 wide. "1岁10月" is 7 bytes and "12岁11个月" 10, both 75. "2岁3个月5天" is 11 bytes, 100 wide at x
// 180.
TEST_F(ViewerTest, TheAgeBadgeWidensWithItsText) {
    struct Case {
        std::string difftime;
        Rect frame;
    };
    // GB 18030 bytes: a Chinese character counts 2.
    for (const Case& c : {Case{"83天", {230, 440, 50, 20}}, Case{"14个月", {230, 440, 50, 20}},
                          Case{"1岁10月", {205, 440, 75, 20}}, Case{"12岁11个月", {205, 440, 75, 20}},
                          Case{"2岁3个月5天", {180, 440, 100, 20}}}) {
        EXPECT_EQ(PhotoViewController::badgeFrame(c.difftime), c.frame) << c.difftime;
    }
    auto viewer = overlay(pictureOf(100, 100), "2岁3个月5天");
    ASSERT_NE(viewer->badge(), nullptr);
    EXPECT_EQ(viewer->badge()->frame(), (Rect{180, 440, 100, 20}));
    auto* text = dynamic_cast<Label*>(screen_.viewWithText("2岁3个月5天", viewer->badge()));
    ASSERT_NE(text, nullptr);
    // The label fills the badge.
    EXPECT_EQ(text->frame(), (Rect{0, 0, 100, 20}));
    // An empty age text gives no badge at all.
    EXPECT_EQ(overlay(pictureOf(100, 100))->badge(), nullptr);
}

// Opening the overlay hides the status bar; a tap on the picture removes the viewer from the
// window and shows the bar again.
TEST_F(ViewerTest, ATapClosesTheOverlayAndBringsTheStatusBarBack) {
    auto viewer = overlay(pictureOf(640, 960));
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    ASSERT_TRUE(screen_.tap(*viewer->scrollView()->imageView()));
    EXPECT_EQ(viewer->view()->window(), nullptr);
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
}

TEST_F(ViewerTest, PushedItHidesTheBarAndATapGoesBack) {
    auto root = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(root);
    screen_.show(navigation);
    // Pushed without animation; the viewer hides the navigation bar, and a tap pops back to the
    // root and restores both bars.
    ASSERT_TRUE(pushScreen(*root, PhotoViewerRoute{pictureOf(640, 960), ""}, false));
    screen_.advance(0.5);
    auto* viewer = dynamic_cast<PhotoViewController*>(navigation->topViewController());
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    ASSERT_TRUE(screen_.tap(*viewer->scrollView()->imageView()));
    screen_.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), root.get());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
}

// A long press shows a two-button sheet and sets showsheet. It must not also count as a closing
// tap. A second press while the sheet is open adds no second sheet.
TEST_F(ViewerTest, ALongPressSavesThePictureToTheAlbumOnce) {
    auto viewer = overlay(pictureOf(300, 200));
    ImageView& picture = *viewer->scrollView()->imageView();
    ASSERT_TRUE(screen_.longPress(picture));
    screen_.advance(0.5);
    ASSERT_NE(screen_.actionSheet(), nullptr);
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"保存照片", "取消"}));
    EXPECT_TRUE(viewer->showsheet());
    EXPECT_NE(viewer->view()->window(), nullptr) << "the press is not also a tap";
    viewer->imagelongPress();
    EXPECT_EQ(AlertQueue::shared().size(), 1u) << "one sheet at a time";

    // Saving writes one file, clears showsheet and confirms with a message.
    ASSERT_TRUE(screen_.answerAlert("保存照片"));
    screen_.advance(0.5);
    EXPECT_FALSE(viewer->showsheet());
    EXPECT_EQ(screen_.alertMessage(), "已成功保存到手机相册");
    EXPECT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(albumFiles(), 1u);

    // Cancelling a second sheet writes nothing and leaves no alert behind.
    ASSERT_TRUE(screen_.longPress(picture));
    screen_.advance(0.5);
    ASSERT_TRUE(screen_.answerAlert("取消"));
    screen_.advance(0.5);
    EXPECT_EQ(albumFiles(), 1u);
    EXPECT_EQ(screen_.alert(), nullptr);
}

// A plain file where the album's parent folder would be makes creating the album fail, and the
// failure message must appear instead of the success one.
TEST_F(ViewerTest, APictureTheAlbumCannotTakeIsNotReportedAsSaved) {
    const auto blocked = album_.path() / "not-a-folder";
    std::FILE* file = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    setenv("TENDRIL_ALBUM", (blocked / "album").c_str(), 1);
    auto viewer = overlay(pictureOf(300, 200));
    viewer->savePhoto();
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alertMessage(), "保存失败");
}

} // namespace
} // namespace tendril
