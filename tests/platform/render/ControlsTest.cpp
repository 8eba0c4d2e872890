/*
 * Builds one window with an example of each control, renders it at scale 2 and checks one telling
 * pixel or an ink count per control. The clock is virtual, so advancing the main run loop by 0.1 s
 * before drawing gives the same frame every run. Pixels are read straight from the Cairo surface
 * the renderer returns, and a snapshot PNG is also written for inspection.
 */
#include "platform/render/Renderer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tendril::platform;

namespace {

// The directory comes from a build-time macro; render-every-control.png is written there.
const std::filesystem::path snapshots{TENDRIL_SNAPSHOT_DIR};

struct Rgb {
    int r, g, b;
};

// Point (x, y) is device pixel (2x, 2y), truncated, to match the Renderer(2) below. Each pixel is
// a 32-bit word with red in bits 16-23, green in 8-15 and blue in 0-7. So at(s, 80, 15) reads the
// word 30 rows and 160 pixels (640 bytes) in. Channels come back as stored, without dividing by
// alpha.
Rgb at(cairo_surface_t* surface, double x, double y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(data + static_cast<int>(y * 2) * stride +
                                                                 static_cast<int>(x * 2) * 4);
    return {static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
            static_cast<int>(word & 0xFF)};
}

// Counts pixels in a point rectangle that are not the white background.
int marked(cairo_surface_t* surface, Rect area) {
    int count = 0;
    // Half-point steps visit each device pixel once at scale 2, so {18, 35, 60, 20} samples 120 ×
    // 40 pixels. A pixel counts when any one channel is below 235.
    for (double y = area.y(); y < area.maxY(); y += 0.5)
        for (double x = area.x(); x < area.maxX(); x += 0.5) {
            Rgb p = at(surface, x, y);
            if (p.r < 235 || p.g < 235 || p.b < 235) ++count;
        }
    return count;
}

// Serves the picker as both data source and delegate: two components, the first with three rows
// and the second with four.
class Provinces : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView&, int component) override { return component == 0 ? 3 : 4; }
    std::string titleForRow(PickerView&, int row, int component) override {
        static const char* provinces[] = {"浙江", "江苏", "上海"};
        static const char* cities[] = {"杭州", "宁波", "温州", "绍兴"};
        // row indexes the arrays directly, so it must stay below the count numberOfRows gives for
        // that component.
        return component == 0 ? provinces[row] : cities[row];
    }
};

TEST(RendererControls, EveryKindOfControlDraws) {
    VirtualClockScope clock;
    // Binds the main run loop to this thread, so the advance() below runs its timers here.
    RunLoop::main().adoptCurrentThread();
    auto window = std::make_shared<Window>();
    window->setBackgroundColor(Color::white());
    window->makeKeyAndVisible();

    auto tinted = std::make_shared<NavigationBar>();
    tinted->setFrame({0, 0, 160, 20});
    tinted->setTintColor(Color::rgb(0, 0, 200));
    window->addSubview(tinted);
    auto pictured = std::make_shared<NavigationBar>();
    pictured->setFrame({160, 0, 160, 20});
    pictured->setBackgroundImageName("bar_bg.png");
    window->addSubview(pictured);

    auto empty = std::make_shared<TextField>(Rect{10, 30, 140, 31});
    empty->setBorderStyle(TextBorderStyle::RoundedRect);
    empty->setPlaceholder("用户名");
    window->addSubview(empty);
    auto typed = std::make_shared<TextField>(Rect{170, 30, 140, 31});
    typed->setBorderStyle(TextBorderStyle::RoundedRect);
    typed->setText("secret");
    typed->setSecureTextEntry(true);
    window->addSubview(typed);

    auto toggle = std::make_shared<Switch>(Point{10, 70});
    toggle->setOn(true);
    window->addSubview(toggle);
    auto off = std::make_shared<Switch>(Point{120, 70});
    window->addSubview(off);
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
    spinner->setFrame({250, 70, 30, 30});
    spinner->startAnimating();
    window->addSubview(spinner);

    auto text = std::make_shared<TextView>(Rect{10, 105, 145, 60});
    text->setText("宝宝今天会走路了，一家人都很高兴！");
    text->setFont(Font::systemFont(13));
    window->addSubview(text);
    auto web = std::make_shared<WebView>(Rect{165, 105, 145, 60});
    web->loadHTMLString("<html><head><title>t</title></head><body><p>新功能&amp;通知</p></body></html>", "");
    window->addSubview(web);

    auto cell = std::make_shared<TableViewCell>();
    cell->setFrame({0, 170, 320, 44});
    cell->textLabel().setText("相册隐私");
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    cell->setSelected(true);
    window->addSubview(cell);

    // Lives on the stack until the test ends, after the last render, and is handed to the picker
    // by address.
    Provinces provinces;
    auto picker = std::make_shared<PickerView>(Point{0, 216});
    picker->setDataSource(&provinces);
    picker->setDelegate(&provinces);
    // Comes after both setters, so the picker can read its component and row counts from
    // provinces.
    picker->reloadAllComponents();
    picker->selectRow(1, 0);
    picker->setShowsSelectionIndicator(true);
    window->addSubview(picker);
    // Layout first, then 0.1 s of virtual time, so animations started above have run before the
    // frame is drawn.
    window->layoutIfNeeded();
    RunLoop::main().advance(0.1);

    Renderer renderer(2);
    CairoSurface surface = renderer.render(*window);
    ASSERT_TRUE(writeSnapshot(*window, snapshots / "render-every-control.png"));
    cairo_surface_t* s = surface.get();

    // Each probe sits inside one control's frame. (80, 15) lies in the tinted bar {0, 0, 160, 20}
    // and (240, 10) in the pictured bar. (20, 83) is 10 points right of and 13 below the on
    // switch's origin, and (5, 175) is just inside the selected cell.
    Rgb tint = at(s, 80, 15);
    EXPECT_GT(tint.b, tint.r + 100) << "a bar without artwork shows its tint";
    Rgb art = at(s, 240, 10);
    EXPECT_GT(art.r, art.b + 60) << "a bar with artwork shows the coral bar picture";
    EXPECT_GT(marked(s, {18, 35, 60, 20}), 20) << "placeholder text";
    EXPECT_GT(marked(s, {178, 35, 60, 20}), 20) << "bullets for secure text";
    Rgb on = at(s, 20, 83);
    EXPECT_GT(on.r, on.b + 60) << "a switch that is on shows the brand colour";
    Rgb offFace = at(s, 200, 83);
    EXPECT_GT(offFace.r, 200) << "off is pale";
    EXPECT_GT(marked(s, {250, 70, 30, 30}), 30) << "spinner spokes";
    EXPECT_TRUE(renderer.lastFrameAnimates()) << "a spinning indicator keeps frames coming";
    EXPECT_GT(marked(s, {15, 110, 135, 40}), 50) << "text view text";
    EXPECT_GT(marked(s, {170, 108, 135, 20}), 30) << "web page text";
    Rgb selected = at(s, 5, 175);
    EXPECT_GT(selected.b, selected.r + 100) << "a selected cell is blue";
    // This point is 2 points below the picker's top edge at y 216.
    Rgb wheel = at(s, 160, 218);
    EXPECT_LT(wheel.r, 120) << "the picker frame is dark";
}

} // namespace
