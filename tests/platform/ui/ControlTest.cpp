/*
 * Exercises buttons and gesture recognizers through ScreenTester, which drives simulated touches
 * at views in its window. The tests cover target-action dispatch for each control event, the
 * separate onTap callback, enabled and highlighted state, per-state titles, colours and images,
 * and how a gesture recognizer on a parent view competes with a control for the same touch. Each
 * test builds its own ScreenTester and adds its views to that window before touching them.
 */
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

// Records the actions it receives in order, so a test can check that TouchDown arrives before
// TouchUpInside; lastSender checks that the control passes itself as the sender.
struct Target {
    std::vector<std::string> calls;
    Control* lastSender = nullptr;
    void tapped(Control& sender) {
        calls.push_back("tapped");
        lastSender = &sender;
    }
    void down() { calls.push_back("down"); }
};

} // namespace

TEST(ControlTest, ButtonSendsTouchDownAndTouchUpInsideToItsTargets) {
    ScreenTester screen;
    auto button = std::make_shared<Button>(Rect{20, 20, 100, 40});
    button->setTag(5);
    Target target;
    // Two member-function targets on one object for different events; the later removeTarget drops
    // both, as the call count staying at 2 shows.
    button->addTarget(&target, &Target::tapped, ControlEvent::TouchUpInside);
    button->addTarget(&target, &Target::down, ControlEvent::TouchDown);
    int taps = 0;
    // onTap is separate from the target list: it keeps firing after removeTarget, so taps reaches
    // 2.
    button->onTap = [&] { ++taps; };
    screen.window().addSubview(button);

    // ASSERT, because every later check depends on the tap landing; one tap yields exactly
    // TouchDown, then TouchUpInside.
    ASSERT_TRUE(screen.tap(*button));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"down", "tapped"}));
    EXPECT_EQ(target.lastSender, button.get());
    EXPECT_EQ(target.lastSender->tag(), 5);
    EXPECT_EQ(taps, 1);

    button->removeTarget(&target);
    EXPECT_TRUE(screen.tap(*button));
    EXPECT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(taps, 2);
}

TEST(ControlTest, TouchUpFarOutsideIsNotATap) {
    ScreenTester screen;
    auto button = std::make_shared<Button>(Rect{20, 20, 60, 40});
    int taps = 0;
    button->onTap = [&] { ++taps; };
    screen.window().addSubview(button);
    // The touch starts inside the frame {20, 20, 60, 40}, which spans x 20 to 80 and y 20 to 60.
    // Moving to (300, 400) is far outside, so the highlight drops and the release is not treated
    // as a tap.
    screen.window().touchBegan({50, 40});
    screen.window().touchMoved({300, 400});
    EXPECT_FALSE(button->isHighlighted());
    screen.window().touchEnded({300, 400});
    EXPECT_EQ(taps, 0);
}

TEST(ControlTest, DisabledButtonIgnoresTapsAndShowsItsDisabledLook) {
    ScreenTester screen;
    auto button = std::make_shared<Button>(Rect{20, 20, 60, 40});
    button->setTitle("关注");
    button->setTitle("已关注", ControlState::Disabled);
    button->setBackgroundImageNamed("btn02.png");
    int taps = 0;
    button->onTap = [&] { ++taps; };
    screen.window().addSubview(button);
    // The button is disabled only after its per-state values are set. The title then comes from
    // the Disabled entry, and the background from the Normal one, because no Disabled background
    // exists.
    button->setEnabled(false);
    screen.tap(*button);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(button->currentTitle(), "已关注");
    // No disabled background: the normal one stays.
    EXPECT_EQ(button->currentBackgroundImageName(), "btn02.png");
    EXPECT_EQ(button->titleLabel().text(), "已关注");
}

TEST(ControlTest, PerStateValuesFallBackToNormal) {
    Button button(ButtonType::Custom);
    button.setImageNamed("tab1.png");
    button.setImageNamed("tab_1.png", ControlState::Selected);
    button.setTitleColor(Color::white(), ControlState::Normal);
    button.setTitleColor(Color::rgb(228, 104, 99), ControlState::Highlighted);
    EXPECT_EQ(button.currentImageName(), "tab1.png");
    // Highlighted has its own title colour but no image, so the image lookup falls back to the
    // Normal value.
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitleColor(), Color::rgb(228, 104, 99));
    EXPECT_EQ(button.currentImageName(), "tab1.png");
    button.setHighlighted(false);
    button.setSelected(true);
    EXPECT_EQ(button.currentImageName(), "tab_1.png");
    // Highlighted while selected, with nothing set for that pair, shows the Normal values.
    button.setHighlighted(true);
    EXPECT_EQ(button.currentImageName(), "tab1.png");
    EXPECT_EQ(button.currentTitleColor(), Color::white());
}

TEST(ControlTest, TargetMayDropTheButtonDuringItsAction) {
    ScreenTester screen;
    auto holder = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto button = std::make_shared<Button>(Rect{20, 20, 60, 40});
    std::weak_ptr<Button> weak = button;
    bool afterwards = false;
    button->onTap = [&] {
        // Removing holder from the window and dropping the last strong reference destroys the
        // button while its own tap handling is still running.
        holder->removeFromSuperview();
        holder.reset();
        afterwards = true;
    };
    holder->addSubview(button);
    screen.window().addSubview(holder);
    // After button.reset(), holder is the button's only owner, so only a raw pointer is kept for
    // the tap.
    View* raw = button.get();
    button.reset();
    // The tap must still report success and let the callback run to the end, even though the
    // button is gone by then.
    EXPECT_TRUE(screen.tap(*raw));
    EXPECT_TRUE(afterwards);
    EXPECT_TRUE(weak.expired());
}

TEST(ControlTest, TapGestureTakesTheTouchAwayFromTheView) {
    ScreenTester screen;
    auto background = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto tap = std::make_shared<TapGestureRecognizer>();
    int recognised = 0;
    // onAction can fire for more than one state; only Ended counts as a recognised tap.
    tap->onAction = [&](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) ++recognised;
    };
    background->addGestureRecognizer(tap);
    auto button = std::make_shared<Button>(Rect{20, 20, 60, 40});
    int buttonTaps = 0;
    button->onTap = [&] { ++buttonTaps; };
    background->addSubview(button);
    screen.window().addSubview(background);

    // By default the recognizer cancels touches in its view, so the button under it gets no tap.
    // After setCancelsTouchesInView(false), both the recognizer and the button see the same tap.
    screen.tap(*button);
    EXPECT_EQ(recognised, 1);
    EXPECT_EQ(buttonTaps, 0);
    tap->setCancelsTouchesInView(false);
    screen.tap(*button);
    EXPECT_EQ(recognised, 2);
    EXPECT_EQ(buttonTaps, 1);
}

TEST(ControlTest, LongPressNeedsItsMinimumDuration) {
    ScreenTester screen;
    auto view = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto press = std::make_shared<LongPressGestureRecognizer>();
    std::vector<GestureState> states;
    press->onAction = [&](GestureRecognizer& g) { states.push_back(g.state()); };
    view->addGestureRecognizer(press);
    screen.window().addSubview(view);

    // A 0.4 s hold produces no callback at all, while 0.6 s produces Began then Ended, so the
    // minimum duration lies between the two.
    screen.longPress(*view, 0.4);
    EXPECT_TRUE(states.empty());
    screen.longPress(*view, 0.6);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
}
