#include "platform/render/Renderer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

using namespace tendril::platform;

namespace {

const std::filesystem::path snapshots{TENDRIL_SNAPSHOT_DIR};

struct Pixel {
    int r, g, b, a;
};

// Reads a point of the rendered surface (2x), un-premultiplied to 0-255 channels.
Pixel at(cairo_surface_t* surface, double x, double y, double scale = 2) {
    int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(data + py * stride + px * 4);
    int a = word >> 24;
    auto channel = [&](int shift) {
        int value = (word >> shift) & 0xFF;
        return a == 0 ? 0 : std::min(255, value * 255 / a);
    };
    return {channel(16), channel(8), channel(0), a};
}

bool isDark(Pixel p) { return p.a > 128 && p.r + p.g + p.b < 300; }

// Columns (in points) of the label area where the text left dark pixels.
std::pair<double, double> inkColumns(cairo_surface_t* surface, Rect area) {
    double first = -1, last = -1;
    for (double x = area.x(); x < area.maxX(); x += 0.5)
        for (double y = area.y(); y < area.maxY(); y += 0.5)
            if (isDark(at(surface, x, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

std::pair<double, double> inkRows(cairo_surface_t* surface, Rect area) {
    double first = -1, last = -1;
    for (double y = area.y(); y < area.maxY(); y += 0.5)
        for (double x = area.x(); x < area.maxX(); x += 0.5)
            if (isDark(at(surface, x, y))) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

std::shared_ptr<View> coloured(Rect frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

class RendererTest : public ::testing::Test {
protected:
    RendererTest() { RunLoop::main().adoptCurrentThread(); }
    VirtualClockScope clock_;
};

// One tree with each kind of control, checked at a few telling pixels.
TEST_F(RendererTest, ControlsTreeShowsClippingAlphaAndTextPlacement) {
    auto root = coloured({0, 0, 240, 210}, Color::white());

    // Clipping: the green child overflows both parents; only the unclipped one lets it out.
    auto clipping = coloured({10, 10, 40, 40}, Color::rgb(0, 0, 255));
    clipping->setClipsToBounds(true);
    clipping->addSubview(coloured({20, 20, 40, 40}, Color::rgb(0, 200, 0)));
    root->addSubview(clipping);
    auto open = coloured({10, 60, 20, 20}, Color::rgb(0, 0, 255));
    open->addSubview(coloured({10, 10, 20, 20}, Color::rgb(0, 200, 0)));
    root->addSubview(open);

    // Alpha: half-transparent black over white reads as middle grey.
    auto faded = coloured({60, 10, 30, 30}, Color::black());
    faded->setAlpha(0.5);
    root->addSubview(faded);

    // Corner radius with clipping cuts the corner off.
    auto rounded = coloured({100, 10, 40, 40}, Color::rgb(228, 104, 99));
    rounded->setCornerRadius(12);
    rounded->setClipsToBounds(true);
    rounded->addSubview(coloured({0, 0, 40, 40}, Color::rgb(228, 104, 99)));
    root->addSubview(rounded);

    // Text: centred and right-aligned labels.
    auto centred = std::make_shared<Label>(Rect{10, 100, 180, 30});
    centred->setText("宝宝祝福");
    centred->setFont(Font::systemFont(15));
    centred->setTextAlignment(TextAlignment::Center);
    root->addSubview(centred);
    auto right = std::make_shared<Label>(Rect{10, 135, 180, 20});
    right->setText("right");
    right->setFont(Font::boldSystemFont(13));
    right->setTextAlignment(TextAlignment::Right);
    right->setBackgroundColor(Color::rgb(240, 240, 240));
    root->addSubview(right);

    // A button on stretched artwork, a rounded-rect button, a picture, a scrolled view.
    auto button = std::make_shared<Button>(Rect{150, 10, 60, 31});
    button->setBackgroundImageNamed("btn02.png");
    button->setTitle("保存");
    button->setTitleColor(Color::white());
    root->addSubview(button);
    auto classic = std::make_shared<Button>(Rect{150, 50, 80, 30}, ButtonType::RoundedRect);
    classic->setTitle("登录");
    classic->setTitleColor(Color::black());
    root->addSubview(classic);
    auto picture = std::make_shared<ImageView>(Rect{100, 60, 40, 20}, "dc.png");
    picture->setContentMode(ContentMode::ScaleAspectFit);
    root->addSubview(picture);
    auto scroll = std::make_shared<ScrollView>(Rect{200, 100, 30, 30});
    scroll->setContentSize({30, 90});
    scroll->addSubview(coloured({0, 0, 30, 30}, Color::rgb(255, 0, 0)));
    scroll->addSubview(coloured({0, 30, 30, 30}, Color::rgb(0, 0, 255)));
    scroll->setContentOffset({0, 30});
    root->addSubview(scroll);
    // A view turned a quarter: 40 × 10 becomes 10 × 40 around its centre.
    auto turned = coloured({40, 175, 40, 10}, Color::rgb(128, 0, 128));
    turned->setTransform(AffineTransform::rotation(M_PI / 2));
    root->addSubview(turned);
    root->layoutIfNeeded();
    button->layoutIfNeeded();
    classic->layoutIfNeeded();

    Renderer renderer(2);
    CairoSurface surface = renderer.render(*root);
    ASSERT_EQ(cairo_image_surface_get_width(surface.get()), 480);
    ASSERT_TRUE(writeSnapshot(*root, snapshots / "render-controls.png"));

    cairo_surface_t* s = surface.get();
    // Clipping.
    EXPECT_EQ(at(s, 45, 45).g, 200) << "child inside its clipping parent";
    EXPECT_EQ(at(s, 55, 55).r, 255) << "child cut at the clipping parent's edge";
    EXPECT_EQ(at(s, 55, 55).g, 255);
    EXPECT_EQ(at(s, 35, 85).g, 200) << "child outside an unclipped parent still shows";
    // Alpha.
    Pixel grey = at(s, 75, 25);
    EXPECT_NEAR(grey.r, 128, 3);
    EXPECT_NEAR(grey.g, 128, 3);
    // Corner radius with clipping.
    EXPECT_EQ(at(s, 100.5, 10.5).g, 255) << "the rounded corner is cut off";
    EXPECT_EQ(at(s, 120, 30).r, 228) << "the middle stays";
    // Centred text: ink sits symmetrically around the label's middle and inside its lines.
    double textWidth = TextMetrics::measure("宝宝祝福", Font::systemFont(15)).width;
    auto [left, rightEdge] = inkColumns(s, {10, 100, 180, 30});
    ASSERT_GE(left, 0) << "the label drew nothing";
    EXPECT_NEAR(left, 10 + (180 - textWidth) / 2, 2.5);
    EXPECT_NEAR(rightEdge, 10 + (180 + textWidth) / 2, 2.5);
    // The line box is centred in the label's height, and the ink stays inside it.
    double line = TextMetrics::lineHeight(Font::systemFont(15));
    auto [top, bottom] = inkRows(s, {10, 100, 180, 30});
    EXPECT_GE(top, 100 + std::floor((30 - line) / 2) - 0.5);
    EXPECT_LE(bottom, 100 + std::floor((30 - line) / 2) + line + 0.5);
    EXPECT_GT(top, 104) << "not stuck to the top";
    // Right-aligned text ends at the right edge.
    auto [rightStart, rightEnd] = inkColumns(s, {10, 135, 180, 20});
    EXPECT_GT(rightStart, 140);
    EXPECT_GT(rightEnd, 185);
    // The button's stretched background keeps its edge and fills the widened middle.
    Pixel face = at(s, 180, 16);
    EXPECT_GT(face.r, face.b + 60) << "coral artwork behind the title";
    // Scrolled content: the second (blue) block is at the scroll view's top.
    Pixel scrolled = at(s, 215, 105);
    EXPECT_EQ(scrolled.b, 255);
    EXPECT_EQ(scrolled.r, 0);
    // The quarter turn: tall and narrow around (60, 180).
    EXPECT_EQ(at(s, 60, 163).r, 128);
    EXPECT_EQ(at(s, 45, 180).r, 255) << "the unturned width is gone";
}

TEST_F(RendererTest, NamedPicturesAreDecodedOncePerRenderer) {
    auto root = coloured({0, 0, 100, 100}, Color::white());
    for (int i = 0; i < 4; ++i)
        root->addSubview(std::make_shared<ImageView>(Rect{i * 20.0, 0, 20, 20}, "new1.png"));
    Renderer renderer(2);
    renderer.render(*root);
    renderer.render(*root);
    EXPECT_EQ(renderer.images().decodedCount(), 1u);
    EXPECT_EQ(renderer.images().surfaceCount(), 1u);
    // A missing name is looked for once and then draws nothing.
    root->addSubview(std::make_shared<ImageView>(Rect{0, 50, 20, 20}, "no-such-picture.png"));
    renderer.render(*root);
    renderer.render(*root);
    EXPECT_EQ(renderer.images().decodedCount(), 1u);
}

TEST_F(RendererTest, DecodedPicturesGetOneSurfaceWhileTheyLive) {
    Image pixels(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.setPixel(x, y, Rgba{0, 0, 255, 255});
    auto image = makeImage(std::move(pixels));
    auto root = coloured({0, 0, 40, 40}, Color::white());
    auto view = std::make_shared<ImageView>(Rect{0, 0, 40, 40});
    view->setImage(image);
    root->addSubview(view);
    Renderer renderer(1);
    CairoSurface first = renderer.render(*root);
    renderer.render(*root);
    EXPECT_EQ(renderer.images().surfaceCount(), 1u);
    EXPECT_EQ(at(first.get(), 20, 20, 1).b, 255) << "a 4-pixel picture scaled to fill 40 points";
}

TEST_F(RendererTest, WindowShowsStatusBarAndKeyboard) {
    auto window = std::make_shared<Window>();
    window->setBackgroundColor(Color::white());
    Renderer renderer(2);
    CairoSurface plain = renderer.render(*window, WindowChrome{true, "09:41"});
    EXPECT_EQ(at(plain.get(), 2, 2).r, 0) << "black status bar";
    EXPECT_EQ(at(plain.get(), 160, 400).r, 255) << "no keyboard";
    window->keyboard().show();
    RunLoop::main().advance(1);
    CairoSurface typing = renderer.render(*window, WindowChrome{true, "09:41"});
    EXPECT_LT(at(typing.get(), 1, 470).r, 230) << "keyboard area drawn at the bottom";
    // Every cap carries its label: ink inside the first cap ("q") and the space bar ("空格").
    EXPECT_GE(inkColumns(typing.get(), {6, 280, 20, 30}).first, 0) << "the q cap is labelled";
    EXPECT_GE(inkColumns(typing.get(), {120, 440, 80, 30}).first, 0) << "the space bar is labelled";
    ASSERT_TRUE(writeSnapshot(*window, snapshots / "render-window-keyboard.png"));
}

// Registration removes its own view as soon as it pushes the baby profile: mid-slide the
// screen that left is still drawn beside the one coming in, and no black window shows.
TEST_F(RendererTest, ASlideKeepsDrawingTheScreenThatLeft) {
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto leaving = std::make_shared<ViewController>();
    auto arriving = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(leaving);
    window->setRootViewController(nav);
    RunLoop::main().advance(0);
    leaving->view()->setBackgroundColor(Color::rgb(200, 0, 0));
    arriving->view()->setBackgroundColor(Color::rgb(0, 0, 200));
    nav->pushViewController(arriving, true);
    leaving->view()->removeFromSuperview();
    RunLoop::main().advance(NavigationController::slideDuration / 2);
    Renderer renderer(1);
    CairoSurface frame = renderer.render(*window);
    int red = 0, blue = 0;
    for (double x = 0.5; x < 320; x += 1) {
        Pixel p = at(frame.get(), x, 300, 1);
        EXPECT_TRUE(p.r == 200 || p.b == 200)
            << "x " << x << " shows the window (" << p.r << ", " << p.g << ", " << p.b << ")";
        red += p.r == 200;
        blue += p.b == 200;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    ASSERT_TRUE(writeSnapshot(*window, snapshots / "render-mid-slide.png"));
    RunLoop::main().advance(NavigationController::slideDuration);
    CairoSurface after = renderer.render(*window);
    EXPECT_EQ(at(after.get(), 10, 300, 1).b, 200);
}

} // namespace
