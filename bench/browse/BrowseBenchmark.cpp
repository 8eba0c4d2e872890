// The browsing screens as a person sees them, against the local service in this process:
//
// - one frame of the home page (page 1: 20 picture tiles under the baby header, as timeline
//   and as grid) and of the three-column feed, drawn at 2x by the renderer, each beside the
//   bare Cairo floor of the same frame (the same fills, pictures and texts painted straight
//   onto a surface). Target: each frame under 8 ms.
// - loading page 1 of the home page in stages: the call, the JSON decoding, writing the 20
//   records into the store, reading them back, laying out the wall (pictures excluded: they
//   come from the memory cache). Target: under 30 ms together.
// - resident memory while scrolling through 300 photos of the timeline, a frame drawn at each
//   step. Target: under 150 MB. The service runs in this process, so the figure includes it.
#include "BrowseBench.h"

#include "browse/AsyncImageView.h"
#include "browse/PhotoView.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/JSONUtil.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/graphics/CairoImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace tendril;
using namespace tendril::platform;

namespace {

constexpr int familyPhotos = 300;

bench::BrowseApp& app() {
    static auto* shared = new bench::BrowseApp(familyPhotos);
    return *shared;
}

std::shared_ptr<MyInfoViewController> openHome() {
    auto home = std::make_shared<MyInfoViewController>();
    app().show(home);
    return home;
}

void renderFrames(benchmark::State& state) {
    Renderer renderer(2.0);
    renderer.render(app().window()); // the artwork decoded once, as the running app has it
    for (auto _ : state) {
        CairoSurface frame = renderer.render(app().window(), WindowChrome{true, "09:41"});
        benchmark::DoNotOptimize(frame.get());
    }
}

void paintFloor(benchmark::State& state) {
    Renderer renderer(2.0);
    bench::CairoFloor floor(app().window(), renderer);
    for (auto _ : state) {
        CairoSurface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960));
        CairoContext cr(cairo_create(frame.get()));
        cairo_scale(cr.get(), 2, 2);
        floor.paint(cr.get());
        cairo_surface_flush(frame.get());
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["operations"] = static_cast<double>(floor.operations());
}

template <class Tile> double countIn(View& view) {
    double count = 0;
    std::function<void(View&)> walk = [&](View& v) {
        count += dynamic_cast<Tile*>(&v) ? 1 : 0;
        for (auto& child : v.subviews()) walk(*child);
    };
    walk(view);
    return count;
}

void BM_HomeTimelineFrame(benchmark::State& state) {
    auto home = openHome();
    renderFrames(state);
    state.counters["tiles"] = countIn<AsyncImageView>(home->scrollView()) - 1; // the avatar is one too
}
BENCHMARK(BM_HomeTimelineFrame)->Unit(benchmark::kMillisecond);

void BM_HomeTimelineFloor(benchmark::State& state) {
    auto home = openHome();
    paintFloor(state);
}
BENCHMARK(BM_HomeTimelineFloor)->Unit(benchmark::kMillisecond);

std::shared_ptr<MyInfoViewController> openHomeGrid() {
    auto home = openHome();
    home->changeLayout();
    app().finishPictures();
    return home;
}

void BM_HomeGridFrame(benchmark::State& state) {
    auto home = openHomeGrid();
    renderFrames(state);
    state.counters["tiles"] = countIn<PhotoView>(home->scrollView());
}
BENCHMARK(BM_HomeGridFrame)->Unit(benchmark::kMillisecond);

void BM_HomeGridFloor(benchmark::State& state) {
    auto home = openHomeGrid();
    paintFloor(state);
}
BENCHMARK(BM_HomeGridFloor)->Unit(benchmark::kMillisecond);

std::shared_ptr<AttentionViewController> openFeed() {
    auto feed = std::make_shared<AttentionViewController>();
    app().show(feed);
    app().runUntil([&] { return !feed->isLoading(); });
    app().finishPictures();
    return feed;
}

void BM_FeedFrame(benchmark::State& state) {
    auto feed = openFeed();
    renderFrames(state);
    state.counters["tiles"] = countIn<AsyncImageView>(feed->scrollView());
}
BENCHMARK(BM_FeedFrame)->Unit(benchmark::kMillisecond);

void BM_FeedFloor(benchmark::State& state) {
    auto feed = openFeed();
    paintFloor(state);
}
BENCHMARK(BM_FeedFloor)->Unit(benchmark::kMillisecond);

// Page 1 of the home page, stage by stage.
ServiceCall pageOneCall() {
    return std::move(ServiceCall("URL_GETPHOTOLIST").field("pageoffset", 1).field("hitperpage", 20));
}

void BM_Page1_1Call(benchmark::State& state) {
    app();
    for (auto _ : state) {
        auto request = pageOneCall().makeRequest();
        request->startSynchronous();
        benchmark::DoNotOptimize(request->responseData());
    }
}
BENCHMARK(BM_Page1_1Call)->Unit(benchmark::kMillisecond);

platform::Bytes pageOneBytes() {
    auto request = pageOneCall().makeRequest();
    request->startSynchronous();
    return request->responseData().value_or(platform::Bytes{});
}

void BM_Page1_2Decode(benchmark::State& state) {
    app();
    const platform::Bytes bytes = pageOneBytes();
    for (auto _ : state) benchmark::DoNotOptimize(JSONUtil::analyData(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Page1_2Decode)->Unit(benchmark::kMillisecond);

void BM_Page1_3StoreWrite(benchmark::State& state) {
    app();
    const JsonValue reply = JSONUtil::analyData(pageOneBytes());
    const MaybeText babyid = LoginState().babyid();
    Database store(app().storeStack());
    for (auto _ : state) {
        for (const JsonValue& item : reply["searchresult"].items()) {
            PhotoInfo photo = records::photoInfoFromListItem(item, babyid);
            benchmark::DoNotOptimize(store.updatePhotoInfo(photo));
        }
    }
    state.counters["records"] = static_cast<double>(reply["searchresult"].size());
}
BENCHMARK(BM_Page1_3StoreWrite)->Unit(benchmark::kMillisecond);

void BM_Page1_4StoreRead(benchmark::State& state) {
    auto home = openHome();
    Database store(app().storeStack());
    const MaybeText babyid = home->babyInfo()->babyid;
    for (auto _ : state) benchmark::DoNotOptimize(store.selectPhotoInfoList(1, std::nullopt, babyid));
}
BENCHMARK(BM_Page1_4StoreRead)->Unit(benchmark::kMillisecond);

void BM_Page1_5Layout(benchmark::State& state) {
    auto home = openHome();
    for (auto _ : state) {
        home->showPhotoList();
        app().window().layoutIfNeeded();
    }
    state.counters["photos"] = static_cast<double>(home->arrPhotos().size());
}
BENCHMARK(BM_Page1_5Layout)->Unit(benchmark::kMillisecond);

void BM_Page1_Whole(benchmark::State& state) {
    auto home = openHome();
    for (auto _ : state) {
        home->getPhotoList(1);
        app().window().layoutIfNeeded();
    }
}
BENCHMARK(BM_Page1_Whole)->Unit(benchmark::kMillisecond);

// Every page of the 300 photos, then from the top to the bottom of the timeline in steps of
// half a screen, a frame drawn at each step once its pictures have come.
void BM_ScrollHomeMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto home = openHome();
        while (home->pageoffset() * 20 < home->total()) {
            const int page = home->pageoffset();
            home->moreView().setHidden(false);
            home->moreViewDidCallBack();
            app().runUntil([&] { return home->pageoffset() > page; });
        }
        app().finishPictures();
        Renderer renderer(2.0);
        auto& wall = home->scrollView();
        wall.setContentOffset({0, 0});
        app().finishPictures();
        const double before = bench::residentMiB();
        double peak = before;
        const double bottom = wall.contentSize().height - wall.bounds().height();
        for (double y = 0; y <= bottom; y += wall.bounds().height() / 2) {
            wall.setContentOffset({0, y});
            app().finishPictures();
            CairoSurface frame = renderer.render(app().window());
            benchmark::DoNotOptimize(frame.get());
            peak = std::max(peak, bench::residentMiB());
        }
        state.counters["photos"] = static_cast<double>(countIn<AsyncImageView>(wall) - 1);
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_peak_MiB"] = peak;
        state.counters["rss_growth_MiB"] = peak - before;
    }
}
BENCHMARK(BM_ScrollHomeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
