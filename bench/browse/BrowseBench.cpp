/*
 * Sets up and drives the browsing benchmarks. BrowseApp starts a service in this process with a
 * temporary data folder. It seeds the service with demo data plus extra copies of one owner's
 * photos, points a fresh client home at it, signs in and opens a headless window. show, runUntil
 * and finishPictures pump the main run loop and the worker pool so that a screen settles before it
 * is measured. residentMiB samples process memory. CairoFloor snapshots a settled window's fills,
 * pictures and texts so they can be repainted directly as a baseline.
 */
#include "BrowseBench.h"

#include "ServiceContext.h"
#include "TendrilService.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace tendril::bench {

using namespace platform;

// The data folder is declared before the server, so it is built before the server and destroyed
// after it.
struct BrowseApp::Service {
    testing::TempFolder data;
    std::unique_ptr<service::TendrilService> server;
};

BrowseApp::BrowseApp(int photos) : service_(std::make_unique<Service>()) {
    RunLoop::main().adoptCurrentThread();
    service::ServiceConfig config;
    // Port 0 leaves the choice to the server; the SERVICE setting further down reads the real port
    // back through port().
    config.port = 0;
    config.dataFolder = service_->data.path();
    config.hashStrength = service::HashStrength::Minimal;
    service_->server = std::make_unique<service::TendrilService>(config);
    // A server that won't start, or a failed sign-in further down, aborts the process rather than
    // measuring a broken setup.
    if (!service_->server->start()) std::abort();
    auto& context = service_->server->context();
    service::seedDemo(context);
    {
        auto db = context.database.lease();
        const auto owner =
            db->scalar("SELECT id FROM users WHERE username = 'xiaomei_mama'").value_or(0);
        const auto have =
            db->scalar("SELECT COUNT(*) FROM photos WHERE userid = ?", owner).value_or(0);
        // This tops the owner's count up to photos. With 12 rows present and photos = 300, i runs
        // from 12 to 299 and adds 288 rows; with enough rows already, nothing is added.
        for (std::int64_t i = have; i < photos; ++i) {
            // Copies of the family's own pictures, a day apart and older than the demo's.
            char shot[32];
            // The fields are 10 + i/300, 1 + (i/28)%12 and 1 + i%28, so i = 30 gives 10, 02 and
            // 03. Days stop at 28, so each one exists in every month.
            std::snprintf(shot, sizeof shot, "20%02d-%02d-%02d 10:00:00", 10 + static_cast<int>(i / 300),
                          1 + static_cast<int>(i / 28 % 12), 1 + static_cast<int>(i % 28));
            // Each new row copies one of the owner's first ten photos by id (OFFSET i % 10) and
            // stamps the generated time into shoottime, created and updated.
            db->run(
                "INSERT INTO photos(userid, file, thumb, width, height, shoottime, created, updated) "
                "SELECT userid, file, thumb, width, height, ?, ?, ? FROM photos WHERE userid = ? "
                "ORDER BY id LIMIT 1 OFFSET ?",
                std::string(shot), std::string(shot), std::string(shot), owner, i % 10);
        }
    }

    // Client setup starts only once the server runs. The home is pointed at this object's own
    // temporary folder before defaults are reset and the store is opened inside it.
    AppHome::current().configure(clientHome_.path());
    UserDefaults::resetStandard();
    Bundle::main().setString("SERVICE", "http://127.0.0.1:" + std::to_string(service_->server->port()));
    store_ = std::make_unique<StoreStack>(clientHome_.path() / "Documents" / "Tendril.sqlite");
    scope_ = std::make_unique<SharedScope>(*this);
    // The sign-in runs synchronously on this thread. Its ids are saved and synchronized before the
    // window or any screen exists.
    const ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                   .field("registflg", "1")
                                   .field("username", "xiaomei_mama")
                                   .field("password", "tendril123")
                                   .startSynchronous();
    if (!reply.succeeded()) std::abort();
    LoginState login;
    login.setSid(reply.reply["sid"].text());
    login.setUserid(reply.reply["userid"].text());
    login.setBabyid(reply.reply["babyid"].text());
    login.synchronize();

    window_ = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window_->makeKeyAndVisible();
}

// Pool work is drained before the window is torn down and the server stopped.
BrowseApp::~BrowseApp() {
    WorkerPool::shared().waitIdle();
    window_->tearDown();
    service_->server->stop();
}

void BrowseApp::show(const std::shared_ptr<ViewController>& screen) {
    window_->setRootViewController(std::make_shared<NavigationController>(screen));
    // The predicate never holds, so this always runs the full half second.
    runUntil([] { return false; }, 0.5);
    finishPictures();
}

// Returns whether done held before time ran out; layout is updated either way.
bool BrowseApp::runUntil(const std::function<bool()>& done, double seconds) {
    const bool reached = RunLoop::main().runUntil(done, RunLoopMode::Default, seconds);
    window_->layoutIfNeeded();
    return reached;
}

// Three rounds, because a drained task or a layout pass can start new loads. Each round waits for
// the pool, runs main-loop tasks until a pass runs none, then lays out.
void BrowseApp::finishPictures() {
    for (int round = 0; round < 3; ++round) {
        WorkerPool::shared().waitIdle();
        while (RunLoop::main().runPending() > 0) {
        }
        window_->layoutIfNeeded();
    }
}

// VmRSS is in kB: "VmRSS:   204800 kB" gives 204800 / 1024 = 200 MiB. Returns 0 if the line is
// missing.
double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Walks depth first, parents before children, into three lists. paint then draws all fills, then
// all pictures, then all texts, so the tree's interleaving of kinds is lost.
CairoFloor::CairoFloor(Window& window, Renderer& renderer) {
    const Rect screen = window.bounds();
    std::function<void(View&)> collect = [&](View& view) {
        if (view.isHidden() || view.alpha() < 0.01) return;
        const Rect rect = view.convertRectTo(view.bounds(), nullptr);
        // A clipping view off screen hides its whole subtree. A non-clipping one records nothing
        // itself, but its children are still visited.
        if (!rect.intersects(screen)) {
            if (view.clipsToBounds()) return;
        } else {
            if (!view.backgroundColor().isClear()) fills_.push_back({rect, view.backgroundColor()});
            if (auto* image = dynamic_cast<ImageView*>(&view)) {
                ImageRef picture = image->image();
                // A view without a loaded image falls back to its named artwork; a picture with no
                // surface is skipped.
                if (!picture && !image->imageName().empty())
                    picture = renderer.images().named(image->imageName());
                if (picture)
                    if (auto* surface = renderer.images().surfaceFor(picture))
                        pictures_.push_back({rect, surface, picture});
            }
            if (auto* label = dynamic_cast<Label*>(&view); label && !label->text().empty())
                texts_.push_back({rect, label->text(), label->effectiveFont()});
        }
        for (const auto& child : view.subviews()) collect(*child);
    };
    collect(window);
}

void CairoFloor::paint(cairo_t* cr) const {
    for (const Fill& fill : fills_) {
        cairo_set_source_rgba(cr, fill.color.red, fill.color.green, fill.color.blue, fill.color.alpha);
        cairo_rectangle(cr, fill.rect.x(), fill.rect.y(), fill.rect.width(), fill.rect.height());
        cairo_fill(cr);
    }
    for (const Picture& picture : pictures_) {
        const double pixelsWide = cairo_image_surface_get_width(picture.surface);
        const double pixelsHigh = cairo_image_surface_get_height(picture.surface);
        cairo_save(cr);
        cairo_translate(cr, picture.rect.x(), picture.rect.y());
        // A 200-pixel surface in a 100-point rect gets factor 0.5, which a 2x context turns back
        // into one pixel per pixel.
        cairo_scale(cr, picture.rect.width() / pixelsWide, picture.rect.height() / pixelsHigh);
        cairo_set_source_surface(cr, picture.surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    for (const Text& text : texts_) {
        auto layout =
            TextMetrics::createLayout(text.text, text.font, text.rect.width(), LineBreakMode::TruncateTail);
        // All texts use one dark grey, whatever the label's colour, truncated at the rect's width.
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, text.rect.x(), text.rect.y());
        pango_cairo_show_layout(cr, layout.get());
    }
}

} // namespace tendril::bench
