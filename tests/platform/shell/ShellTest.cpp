/*
 * Drives a Shell over a HeadlessBackend on a virtual clock, so each test controls time and input
 * exactly. Events are injected into the backend, nextFrame moves the clock by one frame interval
 * and turns the shell once, and the backend's presented-frame count and last surface show what was
 * drawn. The tests check that drawing happens only after a change, that drawNow presents at once,
 * that the keyboard switches text input, that Quit ends run, that a tap reaches a button, and that
 * a Walkthrough writes numbered screenshots with an index.
 */
#include "platform/shell/Shell.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/HeadlessBackend.h"
#include "platform/shell/Walkthrough.h"
#include "platform/ui/Button.h"
#include "platform/ui/Display.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

class ShellTest : public ::testing::Test {
protected:
    // Adopts the current thread as the main run loop before anything posts to it, then opens the
    // shell on a white key window; the raw backend pointer is taken before the unique_ptr is moved
    // into the shell, which owns the backend from then on.
    ShellTest() {
        RunLoop::main().adoptCurrentThread();
        window->setBackgroundColor(Color::white());
        window->makeKeyAndVisible();
        auto owned = std::make_unique<HeadlessBackend>();
        backend = owned.get();
        shell = std::make_unique<Shell>(window, std::move(owned));
        EXPECT_TRUE(shell->open());
    }

    // A turn a display frame later.
    void nextFrame() {
        // Advancing by exactly frameInterval puts the turn on the next frame boundary, which is
        // what allows a pending change to be drawn.
        clock.clock().advance(Shell::frameInterval);
        shell->turn(0);
    }

    // Declared first so the virtual clock exists before the window and shell are built; members
    // are destroyed in reverse order, so the shell, and the backend it owns, go before the clock.
    VirtualClockScope clock{1'700'000'000.0};
    std::shared_ptr<Window> window = std::make_shared<Window>();
    // Not owning: it points into the backend held by shell and is valid only while shell is.
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Shell> shell;
};

TEST_F(ShellTest, DrawsOnlyWhenSomethingChanged) {
    nextFrame();
    EXPECT_EQ(backend->framesPresented(), 1) << "the first frame";
    for (int i = 0; i < 5; ++i) nextFrame();
    EXPECT_EQ(backend->framesPresented(), 1) << "nothing changed, nothing drawn";

    // A pointer press counts as a change, so the next frame is drawn.
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerDown, {10, 300}));
    nextFrame();
    EXPECT_EQ(backend->framesPresented(), 2);

    // Any posted task, even an empty one, counts as a change and brings a frame.
    RunLoop::main().post([] {});
    nextFrame();
    EXPECT_EQ(backend->framesPresented(), 3) << "posted work may change the screen";

    // Two changes within one display frame give one frame.
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerMove, {10, 310}));
    nextFrame();
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerMove, {10, 320}));
    // Turning without moving the clock keeps this second move inside the frame just drawn, so it
    // is held back and the count stays at 4.
    shell->turn(0);
    EXPECT_EQ(backend->framesPresented(), 4);
    nextFrame();
    EXPECT_EQ(backend->framesPresented(), 5) << "the held-back change is drawn a frame later";
    // Lift the finger: a touch in progress holds the view it started on.
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerUp, {10, 320}));
    nextFrame();
}

TEST_F(ShellTest, DrawNowShowsTheTreeBeforeABlockingCall) {
    nextFrame();
    auto busy = std::make_shared<View>(Rect{100, 200, 120, 80});
    busy->setBackgroundColor(Color::black());
    window->addSubview(busy);
    // No turn of the loop happens before the call blocks: only drawNow can show it.
    Display::shared().drawNow();
    EXPECT_EQ(backend->framesPresented(), 2);
    cairo_surface_t* frame = backend->lastFrame();
    const unsigned char* data = cairo_image_surface_get_data(frame);
    int stride = cairo_image_surface_get_stride(frame);
    // Each pixel is one 32-bit word, 4 bytes wide, with stride bytes per row; at two pixels per
    // point, the 640×960 size checked below, row 480 and column 320 is point (160, 240), inside
    // the view's x 100–220 and y 200–280. Masking with 0xFFFFFF keeps the colour bits, so black
    // reads 0.
    std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + 480 * stride + 320 * 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0u) << "the busy view is on the presented frame";
}

TEST_F(ShellTest, TextInputFollowsTheKeyboardAndQuitEndsTheLoop) {
    nextFrame();
    EXPECT_FALSE(backend->textInputOn());
    // The keyboard's state reaches the backend only on a turn, hence the check after nextFrame.
    window->keyboard().show();
    nextFrame();
    EXPECT_TRUE(backend->textInputOn());
    ShellEvent quit;
    quit.kind = ShellEvent::Kind::Quit;
    backend->inject(quit);
    // The Quit event queued before run makes run end and return 0.
    EXPECT_EQ(shell->run(), 0);
}

TEST_F(ShellTest, TapThroughTheShellReachesTheButton) {
    auto button = std::make_shared<Button>(Rect{100, 100, 120, 40});
    int taps = 0;
    button->onTap = [&] { ++taps; };
    window->addSubview(button);
    // Both events are queued before one turn, which delivers them in order; point (150, 120) lies
    // inside the button's x 100–220 and y 100–140.
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerDown, {150, 120}));
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerUp, {150, 120}));
    nextFrame();
    EXPECT_EQ(taps, 1);
}

TEST_F(ShellTest, WalkthroughWritesNumberedScreensAndAnIndex) {
    tendril::testing::TempFolder folder;
    // Screens and the index go into a subfolder of the temporary folder.
    Walkthrough walkthrough(folder / "walkthrough", window);
    auto button = std::make_shared<Button>(Rect{100, 100, 120, 40});
    button->setBackgroundColor(Color::black());
    // Hiding on tap gives the second capture a visible difference from the first.
    button->onTap = [&] { button->setHidden(true); };
    window->addSubview(button);
    ASSERT_TRUE(walkthrough.capture("start"));
    walkthrough.tap({150, 120});
    ASSERT_TRUE(walkthrough.capture("after tap"));
    ASSERT_EQ(walkthrough.captured().size(), 2u);
    // Filenames are a two-digit ordinal, a dash and the label as given, spaces included.
    EXPECT_EQ(walkthrough.captured()[0].filename(), "01-start.png");
    EXPECT_EQ(walkthrough.captured()[1].filename(), "02-after tap.png");
    // The index lists the filenames in capture order, one per line, each ending in a newline.
    EXPECT_EQ(files::readFile(folder / "walkthrough" / "index.txt").value_or(""),
              "01-start.png\n02-after tap.png\n");
    CairoSurface second(cairo_image_surface_create_from_png(walkthrough.captured()[1].c_str()));
    ASSERT_EQ(cairo_surface_status(second.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(second.get()), 640);
    EXPECT_EQ(cairo_image_surface_get_height(second.get()), 960);
    const unsigned char* data = cairo_image_surface_get_data(second.get());
    // Row 240 and column 320 is the button's centre point (160, 120) at two pixels per point;
    // white there means the hidden button let the window's background through.
    std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(
        data + 240 * cairo_image_surface_get_stride(second.get()) + 320 * 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu) << "the tapped button hid itself before the second picture";
}

} // namespace
