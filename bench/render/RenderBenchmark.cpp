// Frame time of a 320 × 480 window holding a three-column wall of 40 photo tiles (card
// background artwork, a rounded clipped photo, an age badge with its label) at 2x, the
// screen the feed shows, against the floor: the same 40 photos and 40 texts painted straight
// onto a Cairo surface with no tree walk. Target: the full frame under 8 ms.
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/CairoImage.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <vector>

using namespace tendril::platform;

namespace {

constexpr int tileCount = 40;

// A 200 × 200 pixel photo (a 100-point tile at 2x) with a soft gradient, as thumbnails are.
ImageRef photo(int seed) {
    Image image(200, 200, 2.0f);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y,
                           Rgba{static_cast<std::uint8_t>((x + seed * 13) % 256),
                                static_cast<std::uint8_t>((y * 3 + seed) % 256),
                                static_cast<std::uint8_t>((x + y) / 2 % 256), 255});
    return makeImage(std::move(image));
}

struct Wall {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::vector<ImageRef> photos;
    std::vector<Rect> frames;
    std::vector<std::string> texts;
};

Wall buildWall() {
    Wall wall;
    wall.window->setBackgroundColor(Color::rgb(244, 238, 235));
    auto scroll = std::make_shared<ScrollView>(Rect{0, 64, 320, 367});
    scroll->setContentSize({320, 2400});
    wall.window->addSubview(scroll);
    double columns[3] = {5, 5, 5};
    for (int i = 0; i < tileCount; ++i) {
        int column = static_cast<int>(std::min_element(columns, columns + 3) - columns);
        double height = 80 + (i * 37) % 70;
        Rect frame{5 + column * 105.0, columns[column], 100, height};
        columns[column] += height + 5;
        auto tile = std::make_shared<View>(frame);
        tile->addSubview(std::make_shared<ImageView>(Rect{0, 0, 100, height}, "photo_back.png"));
        auto picture = std::make_shared<ImageView>(Rect{3, 3, 94, height - 6});
        wall.photos.push_back(photo(i));
        picture->setImage(wall.photos.back());
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setCornerRadius(7);
        picture->setClipsToBounds(true);
        tile->addSubview(picture);
        auto badge = std::make_shared<ImageView>(Rect{0, height - 20, 100, 20}, "zpzz2.png");
        tile->addSubview(badge);
        auto label = std::make_shared<Label>(Rect{0, height - 20, 100, 20});
        wall.texts.push_back(std::to_string(i + 1) + "个月" + std::to_string(i % 28) + "天");
        label->setText(wall.texts.back());
        label->setFont(Font::systemFont(13));
        label->setTextColor(Color::white());
        label->setTextAlignment(TextAlignment::Center);
        tile->addSubview(label);
        scroll->addSubview(tile);
        wall.frames.push_back(frame.offsetBy(0, 64));
    }
    return wall;
}

void BM_RenderTileWall(benchmark::State& state) {
    RunLoop::main().adoptCurrentThread();
    Wall wall = buildWall();
    Renderer renderer(2.0);
    renderer.render(*wall.window); // decode the artwork once, as the running app has
    for (auto _ : state) {
        CairoSurface frame = renderer.render(*wall.window, WindowChrome{true, "09:41"});
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["tiles"] = tileCount;
}
BENCHMARK(BM_RenderTileWall)->Unit(benchmark::kMillisecond);

// The floor: the same photos scaled into the same places and the same texts laid out and
// painted, straight onto one surface.
void BM_FloorCairoPhotosAndTexts(benchmark::State& state) {
    Wall wall = buildWall();
    std::vector<CairoSurface> surfaces;
    for (const auto& image : wall.photos) surfaces.push_back(makeCairoSurface(*image));
    for (auto _ : state) {
        CairoSurface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960));
        CairoContext cr(cairo_create(frame.get()));
        cairo_scale(cr.get(), 2, 2);
        for (int i = 0; i < tileCount; ++i) {
            const Rect& f = wall.frames[static_cast<std::size_t>(i)];
            if (f.y() > 480) continue;
            cairo_save(cr.get());
            cairo_translate(cr.get(), f.x(), f.y());
            cairo_scale(cr.get(), 0.5, f.height() / 200);
            cairo_set_source_surface(cr.get(), surfaces[static_cast<std::size_t>(i)].get(), 0, 0);
            cairo_paint(cr.get());
            cairo_restore(cr.get());
            auto layout = TextMetrics::createLayout(wall.texts[static_cast<std::size_t>(i)],
                                                    Font::systemFont(13), 100, LineBreakMode::TruncateTail);
            cairo_move_to(cr.get(), f.x(), f.maxY() - 18);
            pango_cairo_show_layout(cr.get(), layout.get());
        }
        cairo_surface_flush(frame.get());
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_FloorCairoPhotosAndTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
