/*
 * Tests the shared activity indicator. currentIndicator hands out one instance and creates it when
 * none exists; existingIndicator returns that instance or null without creating one.
 * displayActivity only raises a pending flag and posts the display, which later adds the indicator
 * to the window, starts the spinner and fades it in over 0.3 s. hide detaches the indicator and
 * releases the shared instance. The fixture puts an empty controller on screen before each test,
 * and afterwards hides any live indicator and clears the draw handler.
 */
#include "messages/TDActivityIndicator.h"
#include "platform/ui/Display.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tendril {
namespace {

using namespace platform;

class TDActivityIndicatorTest : public ::testing::Test {
protected:
    // The indicator attaches to the screen's window, so a controller must be showing before any
    // test displays one.
    void SetUp() override { screen_.show(std::make_shared<ViewController>()); }
    void TearDown() override {
        if (auto indicator = TDActivityIndicator::existingIndicator()) indicator->hide();
        // The draw handlers below capture test locals by reference. Resetting the handler keeps
        // later frames from calling into them once the test has returned.
        Display::shared().setDrawHandler({});
    }

    // all<> does not filter by visibility, so this keeps only the indicators that can actually be
    // seen.
    std::vector<TDActivityIndicator*> indicatorsOnScreen() {
        std::vector<TDActivityIndicator*> shown;
        for (auto* indicator : screen_.all<TDActivityIndicator>())
            if (screen_.isVisible(*indicator)) shown.push_back(indicator);
        return shown;
    }

    ScreenTester screen_;
};

TEST_F(TDActivityIndicatorTest, DisplayIsDeferredAndFadesInOverTheWindowMiddle) {
    auto indicator = TDActivityIndicator::currentIndicator();
    // The test name calls this the window middle, and the numbers fit a 320 by 480 window: (320 −
    // 120) / 2 = 100 and (480 − 120) / 2 = 180.
    EXPECT_EQ(indicator->frame(), (Rect{100, 180, 120, 120}));
    EXPECT_EQ(indicator->alpha(), 0);
    EXPECT_FALSE(indicator->isUserInteractionEnabled());

    indicator->displayActivity();
    EXPECT_TRUE(TDActivityIndicator::isDisplayPending());
    EXPECT_EQ(indicator->superview(), nullptr) << "the caller does not wait for the display";

    // settle runs the posted display, which clears the pending flag and puts the indicator in the
    // window.
    screen_.settle();
    EXPECT_FALSE(TDActivityIndicator::isDisplayPending());
    ASSERT_EQ(indicator->superview(), &screen_.window());
    EXPECT_EQ(indicator->subMessageLabel()->text(), "正在加载…");
    // Inset 12 points on each side of the 120-point square: 12 + 96 + 12 = 120.
    EXPECT_EQ(indicator->subMessageLabel()->frame(), (Rect{12, 75, 96, 30}));
    ASSERT_NE(indicator->spinner(), nullptr);
    EXPECT_TRUE(indicator->spinner()->isAnimating());
    EXPECT_LT(indicator->presentationAlpha(), 0.05);
    // After the full 0.3 s fade the presented alpha is exactly 1.
    screen_.advance(0.3);
    EXPECT_DOUBLE_EQ(indicator->presentationAlpha(), 1.0);
    EXPECT_EQ(indicatorsOnScreen().size(), 1u);
}

TEST_F(TDActivityIndicatorTest, HideRightAfterDisplayLeavesNothingOnScreen) {
    // hide runs before the posted display. That display must then show nothing, and the shared
    // instance is released.
    TDActivityIndicator::currentIndicator()->displayActivity();
    TDActivityIndicator::currentIndicator()->hide();
    screen_.advance(1);
    EXPECT_TRUE(screen_.all<TDActivityIndicator>().empty());
    EXPECT_EQ(TDActivityIndicator::existingIndicator(), nullptr);
}

TEST_F(TDActivityIndicatorTest, AStaleDisplayDoesNotBringBackAHiddenIndicator) {
    // The pending flag alone cannot decide. When the first display runs, the second indicator has
    // set the flag again, yet only the second indicator may appear.
    auto first = TDActivityIndicator::currentIndicator();
    first->displayActivity("一");
    first->hide();
    // A new indicator raises the flag again before the first one's display has run.
    auto second = TDActivityIndicator::currentIndicator();
    ASSERT_NE(first, second);
    second->displayActivity("二");
    screen_.advance(0.5);
    auto shown = screen_.all<TDActivityIndicator>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), second.get());
    EXPECT_EQ(second->subMessageLabel()->text(), "二");
}

TEST_F(TDActivityIndicatorTest, TwoDisplaysShowOneIndicatorWithTheSecondMessage) {
    // Two calls before the deferred display runs still give one indicator, and it carries the
    // later message.
    TDActivityIndicator::currentIndicator()->displayActivity();
    TDActivityIndicator::currentIndicator()->displayActivity("正在上传");
    screen_.advance(0.5);
    auto shown = indicatorsOnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->subMessageLabel()->text(), "正在上传");
    // A later call while shown persists the same indicator.
    TDActivityIndicator::currentIndicator()->displayActivity("再来");
    screen_.advance(0.5);
    EXPECT_EQ(indicatorsOnScreen().size(), 1u);
    EXPECT_EQ(shown.front()->subMessageLabel()->text(), "再来");
}

TEST_F(TDActivityIndicatorTest, HideRemovesTheIndicatorAndGivesTouchesBack) {
    auto indicator = TDActivityIndicator::currentIndicator();
    indicator->displayActivity();
    // Touches are switched off here so that the later check shows hide turning them back on.
    screen_.window().setUserInteractionEnabled(false);
    screen_.advance(0.5);
    indicator->hide();
    EXPECT_EQ(indicator->superview(), nullptr);
    EXPECT_EQ(indicator->alpha(), 0);
    EXPECT_TRUE(screen_.window().isUserInteractionEnabled());
    EXPECT_FALSE(indicator->spinner()->isAnimating());
    EXPECT_NE(TDActivityIndicator::currentIndicator(), indicator) << "the next caller gets a fresh one";
}

TEST_F(TDActivityIndicatorTest, TheDisplayIsDrawnBeforeABlockingCallReturns) {
    // A blocking call on the main thread keeps serving posted work; the display must ask
    // for a frame from there, with the indicator in the window.
    int framesWithIndicator = 0;
    // Counts frames drawn while the indicator is in the test window. Zero would mean the display
    // never asked for a frame during the blocking wait.
    Display::shared().setDrawHandler([&] {
        auto indicator = TDActivityIndicator::existingIndicator();
        if (indicator && indicator->window() == &screen_.window()) ++framesWithIndicator;
    });
    TDActivityIndicator::currentIndicator()->displayActivity();
    RunLoop::main().runPending(RunLoopMode::Private); // what a synchronous request does while it waits
    EXPECT_GE(framesWithIndicator, 1);
}

// Forty polls of 0.02 s cover 0.8 s, and the 0.3 s fade spans about 15 of them. That gives the 10
// to 17 bound, with the first frame nearly transparent and the last fully opaque. Frames drawn
// after the fade would push the count past 17.
TEST_F(TDActivityIndicatorTest, KeepsDrawingTheFadeWhileTheMainThreadIsBlocked) {
    std::vector<double> drawnAlphas;
    Display::shared().setDrawHandler([&] {
        if (auto indicator = TDActivityIndicator::existingIndicator(); indicator && indicator->window())
            drawnAlphas.push_back(indicator->presentationAlpha());
    });
    TDActivityIndicator::currentIndicator()->displayActivity();
    // A blocked main thread: time passes, posted work runs on each poll, timers never fire.
    for (int poll = 0; poll < 40; ++poll) {
        screen_.clock().advance(0.02);
        RunLoop::main().runPending(RunLoopMode::Private);
    }
    ASSERT_GE(drawnAlphas.size(), 10u) << "about one frame per poll during the 0.3 s fade";
    EXPECT_LE(drawnAlphas.size(), 17u) << "and nothing once the fade is over";
    EXPECT_LT(drawnAlphas.front(), 0.1);
    EXPECT_DOUBLE_EQ(drawnAlphas.back(), 1.0);
}

// indicatorTurn gives the rotation in radians: a quarter turn either way for the two landscape
// orientations and a half turn for upside down.
TEST(IndicatorTurn, FollowsTheDeviceOrientation) {
    EXPECT_EQ(indicatorTurn(IndicatorOrientation::Portrait), 0);
    EXPECT_EQ(indicatorTurn(IndicatorOrientation::LandscapeRight), -std::numbers::pi / 2);
    EXPECT_EQ(indicatorTurn(IndicatorOrientation::LandscapeLeft), std::numbers::pi / 2);
    EXPECT_EQ(indicatorTurn(IndicatorOrientation::PortraitUpsideDown), std::numbers::pi);
}

} // namespace
} // namespace tendril
