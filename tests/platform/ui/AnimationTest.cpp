/*
 * Checks view animations against the ScreenTester's clock: the model value changes as soon as an
 * animation is set up, the presentation value follows advance, and completion runs once time has
 * passed the delay plus duration. The tests cover the curve's midpoint, starting from the shown
 * value, a replaced animation finishing unfinished, named begin and commit animations with a
 * delay, and a block that changes nothing.
 */
#include "platform/ui/Animation.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

TEST(AnimationTest, CompletesOnlyAfterTheClockPassesItsDuration) {
    ScreenTester screen;
    auto view = std::make_shared<View>(Rect{0, 0, 100, 100});
    screen.window().addSubview(view);
    int completions = 0;
    bool finished = false;
    Animation::animate(
        0.25,
        [&] {
            view->setFrame({0, 100, 100, 100});
            view->setAlpha(0.5);
        },
        [&](bool done) {
            ++completions;
            finished = done;
        });
    // The model moves at once; the presentation moves with the clock.
    EXPECT_EQ(view->frame(), (Rect{0, 100, 100, 100}));
    EXPECT_EQ(view->presentationFrame().y(), 0);
    // 0.125 s is exactly half of the 0.25 s duration, so y must be halfway between 0 and 100.
    screen.advance(0.125);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(view->presentationFrame().y(), 0);
    EXPECT_LT(view->presentationFrame().y(), 100);
    EXPECT_NEAR(view->presentationFrame().y(), 50, 1e-9); // the ease-in-out curve is symmetric
    // This reaches 0.225 s, still short of 0.25 s, so no completion; the next 0.075 s reaches 0.3
    // s and it completes with true and the final values.
    screen.advance(0.1);
    EXPECT_EQ(completions, 0);
    screen.advance(0.075);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->presentationFrame().y(), 100);
    EXPECT_EQ(view->presentationAlpha(), 0.5);
    EXPECT_FALSE(view->hasRunningAnimations());
}

TEST(AnimationTest, BeginFromCurrentStateStartsWhereTheViewIsShown) {
    ScreenTester screen;
    auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
    Animation::animate(1.0, [&] { view->setAlpha(0); });
    screen.advance(0.5);
    double shown = view->presentationAlpha();
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 1);

    AnimationOptions fromCurrent;
    fromCurrent.duration = 1.0;
    fromCurrent.beginFromCurrentState = true;
    // beginFromCurrentState starts from the half-faded alpha shown now instead of jumping.
    Animation::animate(fromCurrent, [&] { view->setAlpha(1); });
    EXPECT_NEAR(view->presentationAlpha(), shown, 1e-9);

    // Without it the animation starts from the previous model value.
    Animation::animate(1.0, [&] { view->setAlpha(0.5); });
    // The model value was just set to 1 by the animation above, so presentation starts there, not
    // at what is shown.
    EXPECT_EQ(view->presentationAlpha(), 1);
}

TEST(AnimationTest, ReplacedAnimationCompletesUnfinished) {
    ScreenTester screen;
    auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::vector<std::pair<int, bool>> done;
    Animation::animate(
        0.5,
        [&] {
            view->setCenter({100, 0});
        },
        [&](bool f) {
            done.push_back({1, f});
        });
    // 0.1 s into the first animation the second one takes over the center.
    screen.advance(0.1);
    Animation::animate(
        0.5,
        [&] {
            view->setCenter({200, 0});
        },
        [&](bool f) {
            done.push_back({2, f});
        });
    screen.advance(0.01);
    // The replaced animation's completion arrives with false on the next advance; the second
    // finishes with true once its 0.5 s have passed.
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, false}}));
    screen.advance(0.5);
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

TEST(AnimationTest, NamedAnimationsReportTheirNameWhenTheyStop) {
    ScreenTester screen;
    auto view = std::make_shared<View>(Rect{0, 0, 320, 480});
    std::vector<std::string> stopped;
    Animation::begin("show");
    Animation::setDuration(0.5);
    // The delay adds to the duration: y starts moving at 0.25 s and stops at 0.75 s.
    Animation::setDelay(0.25);
    Animation::setDidStop([&](const std::string& name, bool finished) {
        if (finished) stopped.push_back(name);
    });
    view->setFrame({0, 33, 320, 480});
    Animation::commit();
    screen.advance(0.5);
    EXPECT_GT(view->presentationFrame().y(), 0); // 0.25 s into its 0.5 s after the delay
    EXPECT_LT(view->presentationFrame().y(), 33);
    EXPECT_TRUE(stopped.empty());
    screen.advance(0.25);
    // Only finished stops are recorded, so the name appears once the full 0.75 s is reached.
    EXPECT_EQ(stopped, std::vector<std::string>{"show"});
}

TEST(AnimationTest, BlockWithoutChangesCompletesOnTheNextTurn) {
    ScreenTester screen;
    bool done = false;
    Animation::animate(
        0.3, [] {}, [&](bool) { done = true; });
    EXPECT_FALSE(done);
    // The completion isn't called inside animate; settle runs the pending turn that calls it.
    screen.settle();
    EXPECT_TRUE(done);
}
