/*
 * Drives an EventMapper with synthetic shell events against a window holding a scrollable list
 * 2000 points tall with a button on it. It checks taps, rubber-band drags, flings, wheel scrolling
 * and zooming, key routing and picker wheels. Time is virtual: drag() advances the clock between
 * pointer moves so the mapper sees speeds, and settle() runs the main run loop so animations
 * finish. Two plain tests check how raw SDL events become shell events, and that the SDL backend
 * works on the dummy driver.
 */
#include "platform/shell/EventMapper.h"
#include "platform/shell/SdlBackend.h"

#include "platform/graphics/CairoImage.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tendril::platform;
using Kind = ShellEvent::Kind;

namespace {

// Also serves as the list's scroll delegate in the zoom test, offering zoomTarget as the view to
// zoom.
class EventMapperTest : public ::testing::Test, public ScrollViewDelegate {
protected:
    EventMapperTest() {
        RunLoop::main().adoptCurrentThread();
        window->makeKeyAndVisible();
        // A long list filling the window below the status bar, with a button on it.
        list->setContentSize({320, 2000});
        // The button's frame is in the list's content, so it covers window points 100-220 across
        // and 120-160 down; (160, 140) lands on it.
        list->addSubview(button);
        button->onTap = [this] { ++taps; };
        window->addSubview(list);
        window->layoutIfNeeded();
    }

    // Moves the pointer in `steps` moves of `seconds` each, as a hand would.
    void drag(Point from, Point to, int steps, double seconds) {
        // Sends only the press and moves, never a release, so callers end the gesture. The clock
        // moves before each move, and t = i / steps puts the last move exactly on `to`. For
        // example, drag({160, 200}, {160, 320}, 6, 0.1) moves 20 points every 0.1 s.
        mapper.handle(ShellEvent::pointer(Kind::PointerDown, from));
        for (int i = 1; i <= steps; ++i) {
            clock.clock().advance(seconds);
            double t = static_cast<double>(i) / steps;
            mapper.handle(ShellEvent::pointer(Kind::PointerMove,
                                              {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
        }
    }
    // Runs the main run loop for virtual seconds, so pending tap handlers and animations get to
    // run.
    void settle(double seconds) { RunLoop::main().advance(seconds); }

    View* viewForZoomingInScrollView(ScrollView&) override { return zoomTarget.get(); }

    VirtualClockScope clock;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect{0, 20, 320, 460});
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{100, 100, 120, 40});
    std::shared_ptr<View> zoomTarget;
    // Declared after window, so *window already exists when the mapper is built from it.
    EventMapper mapper{*window};
    int taps = 0;
};

TEST_F(EventMapperTest, PressAndReleaseOnAButtonIsATap) {
    EXPECT_TRUE(mapper.handle(ShellEvent::pointer(Kind::PointerDown, {160, 140})));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(mapper.handle(ShellEvent::pointer(Kind::PointerUp, {160, 140})));
    settle(0.1);
    EXPECT_EQ(taps, 1);
    // A press beside it is no tap, and a release without a press is ignored.
    mapper.handle(ShellEvent::pointer(Kind::PointerDown, {20, 400}));
    mapper.handle(ShellEvent::pointer(Kind::PointerUp, {20, 400}));
    // The previous release ended the press, so this one reports false.
    EXPECT_FALSE(mapper.handle(ShellEvent::pointer(Kind::PointerUp, {160, 140})));
    settle(0.1);
    EXPECT_EQ(taps, 1);
}

TEST_F(EventMapperTest, DragPastTheTopOvershootsAndBouncesBackOnRelease) {
    // Pulls the list 120 points down while it is at the top. An offset below -60 means it followed
    // the finger past the edge by more than half.
    drag({160, 200}, {160, 320}, 6, 0.1);
    EXPECT_TRUE(list->isDragging());
    EXPECT_LT(list->contentOffset().y, -60) << "rubber band past the top edge";
    mapper.handle(ShellEvent::pointer(Kind::PointerUp, {160, 320}));
    settle(1);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(taps, 0) << "a drag that starts on a button scrolls instead of tapping";
}

TEST_F(EventMapperTest, QuickReleaseFlingsOnward) {
    // 200 points up in five moves 16 ms apart, roughly 2500 points a second. It must come to rest
    // within the largest offset, 2000 − 460 = 1540.
    drag({160, 420}, {160, 220}, 5, 0.016);
    double released = list->contentOffset().y;
    EXPECT_NEAR(released, 200, 20);
    mapper.handle(ShellEvent::pointer(Kind::PointerUp, {160, 220}));
    settle(0.1);
    EXPECT_GT(list->contentOffset().y, released + 20) << "still moving after release";
    settle(2);
    double rest = list->contentOffset().y;
    EXPECT_GT(rest, released + 100);
    EXPECT_LE(rest, 2000 - 460);
    EXPECT_FALSE(list->isDecelerating());
}

TEST_F(EventMapperTest, WheelScrollsWithinTheEdgesAndCtrlWheelZooms) {
    EXPECT_TRUE(mapper.handle(ShellEvent::wheel({160, 300}, 0, 120)));
    EXPECT_EQ(list->contentOffset().y, 120);
    mapper.handle(ShellEvent::wheel({160, 300}, 0, -500));
    EXPECT_EQ(list->contentOffset().y, 0) << "no overshoot from the wheel";
    // handle() reports false when nothing moved or no scroll view lies under the point.
    EXPECT_FALSE(mapper.handle(ShellEvent::wheel({160, 300}, 0, -40))) << "already at the top";
    EXPECT_FALSE(mapper.handle(ShellEvent::wheel({160, 10}, 0, 40))) << "no scroll view under the status bar";

    zoomTarget = std::make_shared<View>(Rect{0, 0, 320, 2000});
    list->addSubview(zoomTarget);
    // The fixture becomes delegate so the list has a view to zoom. The trailing true marks the
    // wheel as control-held: -40 zooms in by one wheelZoomStep and +40 goes back to 1.
    list->setDelegate(this);
    list->setMaximumZoomScale(3);
    EXPECT_TRUE(mapper.handle(ShellEvent::wheel({160, 300}, 0, -40, true)));
    EXPECT_NEAR(list->zoomScale(), EventMapper::wheelZoomStep, 1e-9);
    mapper.handle(ShellEvent::wheel({160, 300}, 0, 40, true));
    EXPECT_NEAR(list->zoomScale(), 1.0, 1e-9);
    list->setDelegate(nullptr);
}

TEST_F(EventMapperTest, KeysAndTextGoToTheFirstResponder) {
    auto field = std::make_shared<TextField>(Rect{10, 30, 300, 31});
    int returns = 0;
    field->onReturn = [&] { ++returns; };
    window->addSubview(field);
    EXPECT_FALSE(mapper.handle(ShellEvent::typed("x"))) << "nobody to type into";
    ASSERT_TRUE(field->becomeFirstResponder());
    // Backspace removes the trailing k, leaving the two typed characters and o.
    mapper.handle(ShellEvent::typed("宝宝"));
    mapper.handle(ShellEvent::typed("ok"));
    mapper.handle(ShellEvent::pressed(ShellKey::Backspace));
    EXPECT_EQ(field->text(), "宝宝o");
    mapper.handle(ShellEvent::pressed(ShellKey::Return));
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(mapper.handle(ShellEvent::pressed(ShellKey::Escape)));
    EXPECT_FALSE(field->isFirstResponder());
    // Without a text input the arrows scroll the list under the pointer.
    mapper.handle(ShellEvent::pointer(Kind::PointerMove, {160, 300}));
    mapper.handle(ShellEvent::pressed(ShellKey::Down));
    EXPECT_EQ(list->contentOffset().y, EventMapper::arrowStep);
}

// The mouse wheel and the arrow keys turn the picker wheel under the pointer, one row a
// notch or press; it rests on the row and the date follows.
TEST_F(EventMapperTest, WheelAndArrowsTurnAPickerWheel) {
    auto picker = std::make_shared<DatePicker>(Point{0, 264});
    picker->setMode(DatePickerMode::Time);
    picker->setDate(dateFromLocalTime({2012, 5, 3, 10, 20}));
    int changes = 0;
    picker->onValueChanged = [&] { ++changes; };
    window->addSubview(picker);
    window->layoutIfNeeded();
    PickerWheel* minutes = picker->wheel(1);
    ASSERT_NE(minutes, nullptr);
    // The minutes wheel's bounds in the coordinates pointer events use, so `over` is its centre.
    Rect frame = minutes->convertRectTo(minutes->bounds(), nullptr);
    Point over{frame.midX(), frame.midY()};

    // Two notches of 40 turn the minutes from 20 to 22. After settling, the wheel rests on row
    // 22's offset and reports a single change for both notches.
    EXPECT_TRUE(mapper.handle(ShellEvent::wheel(over, 0, 40)));
    EXPECT_TRUE(mapper.handle(ShellEvent::wheel(over, 0, 40)));
    settle(1);
    EXPECT_EQ(localTime(picker->date()).minute, 22);
    EXPECT_EQ(minutes->contentOffset().y, minutes->offsetForRow(22));
    EXPECT_EQ(changes, 1) << "one change when the wheel comes to rest";

    mapper.handle(ShellEvent::pointer(Kind::PointerMove, over));
    EXPECT_TRUE(mapper.handle(ShellEvent::pressed(ShellKey::Up)));
    settle(1);
    EXPECT_EQ(localTime(picker->date()).minute, 21);
    EXPECT_TRUE(mapper.handle(ShellEvent::pressed(ShellKey::Down)));
    EXPECT_TRUE(mapper.handle(ShellEvent::pressed(ShellKey::Down)));
    settle(1);
    EXPECT_EQ(localTime(picker->date()).minute, 23);
    EXPECT_EQ(localTime(picker->date()).hour, 10);
    // One change per settle: 22, then 21, then 23 after two Down presses, with the hour unchanged.
    EXPECT_EQ(changes, 3);
}

TEST(SdlTranslation, WindowPixelsBecomePointsAndKeysBecomeShellKeys) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 200;
    down.button.y = 100;
    // Scale 2 halves window pixels: (200, 100) becomes point (100, 50).
    auto pointer = translateSdlEvent(down, 2);
    ASSERT_TRUE(pointer.has_value());
    EXPECT_EQ(pointer->kind, Kind::PointerDown);
    EXPECT_EQ(pointer->point, (Point{100, 50}));

    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(translateSdlEvent(right, 2).has_value());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "宝");
    auto typed = translateSdlEvent(text, 2);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->text, "宝");

    struct KeyCase {
        SDL_Keycode sym;
        ShellKey key;
    };
    // Keypad Enter maps to Return just like the main Return key.
    for (auto c : {KeyCase{SDLK_RETURN, ShellKey::Return}, KeyCase{SDLK_KP_ENTER, ShellKey::Return},
                   KeyCase{SDLK_BACKSPACE, ShellKey::Backspace}, KeyCase{SDLK_UP, ShellKey::Up},
                   KeyCase{SDLK_ESCAPE, ShellKey::Escape}}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.sym;
        auto mapped = translateSdlEvent(key, 2);
        ASSERT_TRUE(mapped.has_value()) << c.sym;
        EXPECT_EQ(mapped->key, c.key);
    }

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1; // one notch up: show what is above
    auto scrolled = translateSdlEvent(wheel, 2);
    ASSERT_TRUE(scrolled.has_value());
    EXPECT_LT(scrolled->dy, 0);
    EXPECT_FALSE(scrolled->control);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translateSdlEvent(quit, 2)->kind, Kind::Quit);
}

TEST(SdlBackendTest, OpensPresentsAndPollsOnTheDummyDriver) {
    // The dummy driver needs no display; it is what CI has.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlBackend backend(2);
    auto opened = backend.open(640, 960, "Tendril test");
    // A failed open skips the test rather than failing it.
    if (!opened) GTEST_SKIP() << "SDL's dummy video driver is not available: " << opened.error().message;
    CairoSurface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960));
    backend.present(frame.get());
    backend.setTextInput(true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "好");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    std::optional<ShellEvent> typed;
    // Up to ten polls, since other SDL events may come out first; only a Text event is kept.
    for (int i = 0; i < 10 && !typed; ++i) {
        auto event = backend.poll();
        if (event && event->kind == Kind::Text) typed = event;
    }
    ASSERT_TRUE(typed.has_value()) << "a queued SDL event comes out of poll()";
    EXPECT_EQ(typed->text, "好");
    backend.setTextInput(false);
}

} // namespace
