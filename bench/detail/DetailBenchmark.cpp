// The photo detail page drawn from the local store, without network:
//
// - BM_OpenDetailPage: the page as it opens (the photo, its data and the first page of its
//   blessings, each row's text measured), laid out in a window.
// - BM_OpenDetailPageWith30BlessingsAndReplies: the same, then the two further pages of
//   blessings and every blessing's replies opened, so 30 blessings and 30 replies are
//   measured and laid out. Target: under 10 ms.
// - BM_FloorStoreReadsAndMeasures: the floor of both: the same store reads and text
//   measurements with no view at all.
// - BM_SwipeFrame2x: one frame of the window at 2x while the photo pages are half-way
//   between two photos (both pictures on screen). Target: under 8 ms.
// - BM_FloorSwipeFrame2x: its floor: the two pictures and the texts on screen painted
//   straight onto a Cairo surface, with no tree walk.
#include "browse/ImageCache.h"
#include "detail/BlessLayout.h"
#include "detail/screens/MyPhotoDetailViewController.h"
#include "model/Database.h"
#include "model/StoreStack.h"
#include "net/LoginState.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/CairoImage.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/AppDelegate.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace tendril;
using namespace tendril::platform;

namespace {

// Matches the three pages of blessings that openEverything loads and the sections whose replies it
// opens.
constexpr int blessingCount = 30;
const char* const texts[] = {
    "宝宝好可爱！",
    "健康快乐成长～这笑容太治愈了，每天看一眼心情都会变好",
    "长得真快呀，上次见还是个小不点，现在已经会坐会笑了，真替你们高兴",
    "好萌好萌",
    "祝小美天天开心，平平安安长大！下次聚会一定要带她来玩哦",
};

// Builds a gradient test picture. seed shifts the red channel by 40 per step, so seed 1 at x = 0
// gives red 40, and each photo looks different.
std::string pictureJpeg(int width, int height, int seed) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             {static_cast<std::uint8_t>((x + seed * 40) % 256),
                              static_cast<std::uint8_t>(y % 256),
                              static_cast<std::uint8_t>((x + y + seed) % 256), 255});
    return encodeJpeg(picture, 0.9).value();
}

// An application with a home of its own whose store holds three photos of the wall, 30
// blessings with a reply each under the first, and the detail copies of their pictures.
class BenchApp : public AppDelegate {
public:
    // home_ is declared before stack_, so the temporary folder exists before the store file is
    // opened in it. scope_ is built after stack_ and before this body runs.
    BenchApp() : stack_(home_.path() / "Documents" / "Tendril.sqlite") {
        // The offline flag is set for the whole life of the app and removed by the destructor.
        setenv("TENDRIL_OFFLINE", "1", 1);
        AppHome::current().configure(home_.path());
        UserDefaults::resetStandard();
        // A fixed login (user 1, baby 1) matching the userid and babyid of the rows written below,
        // so store reads by baby 1 find them.
        LoginState login;
        login.setSid("bench");
        login.setUserid("1");
        login.setBabyid("1");
        login.setUsername("xiaomei_mama");
        UserFlags flags;
        flags.setBlessGuideShown();
        flags.setPhotoGuideShown();

        Database store(stack_);
        // Three photos with ids 101 to 103. shoottime's last digit is 3 - i, so 101 has the latest
        // time and 103 the earliest.
        for (int i = 0; i < 3; ++i) {
            PhotoInfo photo;
            photo.photo_id = std::to_string(101 + i);
            photo.babyid = "1";
            photo.userid = "1";
            photo.username = "xiaomei_mama";
            photo.photo_name = "http://127.0.0.1:9/files/p_" + std::to_string(i) + ".jpg";
            photo.small_photo_name = "http://127.0.0.1:9/files/t_" + std::to_string(i) + ".jpg";
            photo.desc = "周末去动物园，第一次看到长颈鹿，一直指着喊“鹿鹿”，开心得不得了";
            photo.shootplace = "动物园";
            photo.shoottime = "2026-05-0" + std::to_string(3 - i) + " 10:00:00";
            photo.createdate = photo.shoottime;
            photo.viewnum = "26";
            photo.likenum = "3";
            // Every photo claims blessingCount blessings, though only photo 101 receives them
            // below.
            photo.blessnum = std::to_string(blessingCount);
            photo.size_width = "640";
            photo.size_height = "480";
            photo.source = "1";
            photo.uploadflg = "1";
            store.updatePhotoInfo(photo);
            // The JPEG goes where the detail page looks for a photo's cached picture, so pictures
            // can appear without a server.
            const auto detail = common::detailCacheFilePath(*photo.photo_name);
            (void)files::createDirectories(detail->parent_path());
            (void)files::writeAtomically(*detail, pictureJpeg(320, 240, i));
        }
        // Thirty blessings under photo 101, each with exactly one reply from the photo's owner to
        // the blessing's author.
        for (int b = 0; b < blessingCount; ++b) {
            PhotoBlessInfo blessing;
            blessing.blessid = std::to_string(1000 + b);
            blessing.photoid = "101";
            // Authors cycle through users 2, 3 and 4, while the two usernames alternate with b's
            // parity.
            blessing.userid = std::to_string(2 + b % 3);
            blessing.username = b % 2 ? "doudou_mama" : "lele_baba";
            // Texts cycle through the five samples; b = 7 gives floor 8 with texts[2].
            blessing.blessdesc = std::to_string(b + 1) + "楼：" + texts[b % 5];
            // The minute is zero-padded: b = 5 gives "05", b = 12 gives "12", so each blessing
            // gets its own time in order.
            blessing.blessdate =
                "2026-05-04 10:" + std::string(b < 10 ? "0" : "") + std::to_string(b) + ":00";
            blessing.difftime = std::to_string(b + 1) + "小时前";
            blessing.replyblessnum = "1";
            blessing.total = std::to_string(blessingCount);
            store.updateBlessInfo(blessing);
            ReplyInfo reply;
            reply.replyid = std::to_string(5000 + b);
            reply.blessid = blessing.blessid;
            reply.photoid = "101";
            reply.userid = "1";
            reply.username = "xiaomei_mama";
            reply.replyuid = blessing.userid;
            reply.replyusername = blessing.username;
            // (b + 2) % 5 means a reply never repeats its own blessing's sample text.
            reply.replyblessdesc = "回复" + std::to_string(b + 1) + "：" + texts[(b + 2) % 5];
            reply.blessdate = blessing.blessdate;
            reply.difftime = "刚刚";
            store.updateReplyInfo(reply);
        }
    }
    // The environment flag set in the constructor is cleared when the static instance is destroyed
    // at exit.
    ~BenchApp() override { unsetenv("TENDRIL_OFFLINE"); }

    StoreStack& storeStack() override { return stack_; }

private:
    testing::TempFolder home_;
    StoreStack stack_;
    SharedScope scope_{*this};
};

// Built on first call, after the caller has adopted the main thread, and shared by every benchmark
// in the run.
BenchApp& app() {
    static BenchApp instance;
    return instance;
}

// Opens photo 101 as page 1 of the three seeded photos.
MyPhotoDetailRoute route() {
    MyPhotoDetailRoute route;
    route.photoid = "101";
    route.userid = "1";
    route.pageIndex = 1;
    route.total = 3;
    return route;
}

// Owns the window, the navigation stack and the page together, so labels and views reached from
// page stay alive while the Screen does.
struct Screen {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<MyPhotoDetailViewController> page;
};

Screen openPage() {
    Screen screen;
    // A plain root controller means the detail page is pushed as the second level, with no
    // animation.
    screen.navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    screen.window->setRootViewController(screen.navigation);
    screen.page = std::make_shared<MyPhotoDetailViewController>(route());
    screen.navigation->pushViewController(screen.page, false);
    screen.window->layoutIfNeeded();
    return screen;
}

void openEverything(Screen& screen) {
    // Each call loads one more page of blessings: two calls bring pages 2 and 3, giving all 30.
    screen.page->moreViewDidCallBack();
    screen.page->moreViewDidCallBack();
    // Opens the replies of all 30 sections, so every blessing shows its one reply before layout.
    for (int section = 0; section < blessingCount; ++section) screen.page->displayReply(section);
    screen.window->layoutIfNeeded();
}

void BM_OpenDetailPage(benchmark::State& state) {
    RunLoop::main().adoptCurrentThread();
    app();
    for (auto _ : state) {
        Screen screen = openPage();
        // Only opening and laying out is timed; teardown and the tasks it posts run while timing
        // is paused.
        benchmark::DoNotOptimize(screen.page->blessings().blessListArray().size());
        state.PauseTiming();
        screen.window->tearDown();
        // Runs the tasks the teardown posted, so the next iteration starts with an empty queue.
        RunLoop::main().runPending();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDetailPage)->Unit(benchmark::kMillisecond);

void BM_OpenDetailPageWith30BlessingsAndReplies(benchmark::State& state) {
    RunLoop::main().adoptCurrentThread();
    app();
    std::size_t rows = 0;
    for (auto _ : state) {
        Screen screen = openPage();
        openEverything(screen);
        rows = screen.page->blessings().blessListArray().size();
        state.PauseTiming();
        screen.window->tearDown();
        RunLoop::main().runPending();
        state.ResumeTiming();
    }
    state.counters["blessings"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenDetailPageWith30BlessingsAndReplies)->Unit(benchmark::kMillisecond);

// Same store reads and text measuring as the page, with no views. photo.front() relies on the
// constructor having stored photos for baby 1.
void BM_FloorStoreReadsAndMeasures(benchmark::State& state) {
    RunLoop::main().adoptCurrentThread();
    Database store(app().storeStack());
    for (auto _ : state) {
        auto photo = store.selectPhotoInfoList(1, std::nullopt, std::string("1"));
        double height = blesslayout::descriptionHeight(photo.front().desc.value_or(""));
        for (int page = 1; page <= 3; ++page) {
            // Pages 1 to 3 of photo 101's blessings. Each blessing gets its replies attached
            // before layoutBlessing, then its displayHeight is added.
            for (auto& blessing : store.selectBlessInfoList(page, std::string("101"))) {
                blessing.replyList = store.selectReplyInfoList(std::string("101"), blessing.blessid);
                blesslayout::layoutBlessing(blessing);
                height += blessing.displayHeight;
            }
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_FloorStoreReadsAndMeasures)->Unit(benchmark::kMillisecond);

// The page half-way between its first two photos, both pictures loaded.
Screen swipingPage() {
    Screen screen = openPage();
    openEverything(screen);
    auto& pager = screen.page->scrollView();
    // Waits at most 5 seconds for the second picture. The result isn't checked, so the swipe goes
    // ahead either way.
    RunLoop::main().runUntil([&] { return screen.page->pager().hasPicture(1); }, RunLoopMode::Default, 5);
    // Half a page: a 320-point pager gets offset 160, so both photos show.
    pager.setContentOffset({pager.bounds().width() * 0.5, 0});
    return screen;
}

void BM_SwipeFrame2x(benchmark::State& state) {
    RunLoop::main().adoptCurrentThread();
    app();
    Screen screen = swipingPage();
    auto& pager = screen.page->scrollView();
    const double width = pager.bounds().width();
    Renderer renderer(2.0);
    renderer.render(*screen.window); // the artwork decoded once, as in the running app
    int step = 0;
    for (auto _ : state) {
        // Each frame the pages have moved on a little.
        pager.setContentOffset({width * (0.3 + 0.01 * (step++ % 40)), 0});
        CairoSurface frame = renderer.render(*screen.window, WindowChrome{true, "09:41"});
        benchmark::DoNotOptimize(frame.get());
    }
    // Adds two bools, so the counter is 0, 1 or 2.
    state.counters["pictures"] = screen.page->pager().hasPicture(0) + screen.page->pager().hasPicture(1);
}
BENCHMARK(BM_SwipeFrame2x)->Unit(benchmark::kMillisecond);

// Collects visible non-empty labels whose window rect overlaps the 480-point window height. A
// hidden view drops its subtree, and horizontal position is not checked.
void collectLabels(View& view, std::vector<std::pair<Label*, Rect>>& labels) {
    if (view.isHidden()) return;
    if (auto* label = dynamic_cast<Label*>(&view); label && !label->text().empty()) {
        Rect frame = view.convertRectTo(view.bounds(), nullptr);
        if (frame.maxY() > 0 && frame.y() < 480) labels.emplace_back(label, frame);
    }
    for (auto& child : view.subviews()) collectLabels(*child, labels);
}

void BM_FloorSwipeFrame2x(benchmark::State& state) {
    RunLoop::main().adoptCurrentThread();
    app();
    Screen screen = swipingPage();
    std::vector<std::pair<Label*, Rect>> labels;
    collectLabels(*screen.window, labels);
    std::vector<std::pair<CairoSurface, Rect>> pictures;
    // Both pictures are turned into Cairo surfaces once, outside the timed loop.
    for (int index : {0, 1}) {
        auto* page = screen.page->pager().page(index);
        auto* view = dynamic_cast<ImageView*>(page->viewWithTag(PhotoPager::pictureTag));
        pictures.emplace_back(makeCairoSurface(*view->image()), view->convertRectTo(view->bounds(), nullptr));
    }
    for (auto _ : state) {
        // 640 by 960 pixels, scaled 2x, is the 320 by 480 point window.
        CairoSurface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960));
        CairoContext cr(cairo_create(frame.get()));
        cairo_scale(cr.get(), 2, 2);
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        for (auto& [surface, rect] : pictures) {
            cairo_save(cr.get());
            // A fixed clip of 280 by 300 points at (20, 64). Each picture is shifted 140 points
            // left (half the clip width) and drawn at half its pixel size.
            cairo_rectangle(cr.get(), 20, 64, 280, 300);
            cairo_clip(cr.get());
            cairo_translate(cr.get(), rect.x() - 140, rect.y());
            cairo_scale(cr.get(), 0.5, 0.5);
            cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
            cairo_paint(cr.get());
            cairo_restore(cr.get());
        }
        for (auto& [label, rect] : labels) {
            auto layout =
                TextMetrics::createLayout(label->text(), label->font(), rect.width(), label->lineBreakMode());
            cairo_move_to(cr.get(), rect.x(), rect.y());
            pango_cairo_show_layout(cr.get(), layout.get());
        }
        cairo_surface_flush(frame.get());
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_FloorSwipeFrame2x)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
