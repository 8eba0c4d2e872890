/*
 * Walks the photo tab from intake to publishing with a picture the tour draws itself.
 * preparePictures writes it as a JPEG into a Pictures folder under the app home. tourUpload points
 * TENDRIL_PICTURES at that folder for the run, then restores or removes the variable. Each step
 * finds its screen by casting the stack's top controller. A missing share screen ends the tour; a
 * missing later screen is counted and the tour moves on.
 */
#include "app/walkthrough/UploadTour.h"

#include "app/walkthrough/Tour.h"

#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "platform/device/ImagePickerController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/NavigationController.h"
#include "upload/screens/DescribeViewController.h"
#include "upload/screens/RenderViewController.h"
#include "upload/screens/ShareViewController.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utime.h>

namespace tendril {

using namespace tendril::platform;

namespace {

// A sunny garden, 1600 × 1200, as a phone would have taken it.
Image gardenPicture() {
    // Layers are painted in order, each over the last: a sky gradient from y 0 to 800 across the
    // whole canvas, a sun, a lawn whose top curves from y 820 at the left to 760 at the right,
    // then nine flowers.
    Canvas canvas(1600, 1200);
    cairo_t* cr = canvas.context();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 800);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.68, 0.92);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.86, 0.93, 0.98);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.45);
    cairo_arc(cr, 1260, 250, 130, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.47, 0.70, 0.43);
    cairo_move_to(cr, 0, 820);
    cairo_curve_to(cr, 400, 640, 900, 700, 1600, 760);
    cairo_line_to(cr, 1600, 1200);
    cairo_line_to(cr, 0, 1200);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        // Flowers sit 165 apart from x 140, so the last (i = 8) is at 1460. i % 3 staggers y over
        // 960, 1020 and 1080.
        const double x = 140 + i * 165, y = 960 + (i % 3) * 60;
        cairo_set_source_rgb(cr, 0.36, 0.55, 0.30);
        cairo_rectangle(cr, x - 4, y, 8, 90);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, i % 2 ? 0.96 : 0.89, i % 2 ? 0.62 : 0.41, i % 2 ? 0.60 : 0.39);
        for (int petal = 0; petal < 5; ++petal) {
            // Five petal circles of radius 22 sit 26 from the centre at 72° steps, and a yellow
            // disc of radius 16 then covers their middle.
            const double a = petal * 2 * M_PI / 5;
            cairo_arc(cr, x + std::cos(a) * 26, y + std::sin(a) * 26, 22, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.98, 0.85, 0.35);
        cairo_arc(cr, x, y, 16, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return canvas.makeImage();
}

// The photo library for the tour: a folder of its own in the walkthrough's home with the
// garden picture, dated a spring morning.
std::filesystem::path preparePictures() {
    const auto folder = AppHome::current().root() / "Pictures";
    const auto file = folder / "garden.jpg";
    auto jpeg = encodeJpeg(gardenPicture(), 0.9);
    // Any failed step returns an empty path, which tourUpload takes as the cue to stop.
    if (!files::createDirectories(folder) || !jpeg || !files::writeAtomically(file, jpeg.value())) return {};
    utimbuf spring{1'367'548'200, 1'367'548'200}; // 2013-05-03 02:30 UTC
    ::utime(file.c_str(), &spring);
    return folder;
}

// Presses button `index` of the alert on screen, or counts a failure when there is none. Either
// way it settles 0.6 s afterwards.
void pressAlertButton(Tour& tour, int index) {
    if (auto* alert = AlertQueue::shared().visible())
        alert->pressButton(index);
    else
        tour.fail("no alert to answer");
    tour.settle(0.6);
}

} // namespace

void tourUpload(Tour& tour) {
    const auto pictures = preparePictures();
    if (pictures.empty()) {
        tour.fail("cannot write the tour's picture");
        return;
    }
    // The caller's value is kept so it can be put back after the tour. An unset variable stays
    // nullopt and is removed again at the end.
    std::optional<std::string> previous;
    if (const char* set = std::getenv("TENDRIL_PICTURES")) previous = set;
    setenv("TENDRIL_PICTURES", pictures.c_str(), 1);

    tour.showTab(3);
    auto* tabs = tour.tabs();
    auto& stack = tabs->naviController(3);
    auto* share = dynamic_cast<ShareViewController*>(stack.topViewController());
    if (!share) {
        tour.fail("the photo tab is not on screen");
        return;
    }
    tour.capture("photo-intake");
    // The album choice is expected to present an image picker on the share screen; its first item
    // is chosen.
    share->takePhoto(ShareViewController::albumTag);
    tour.capture("photo-picker", 1.5);
    if (auto* picker = dynamic_cast<ImagePickerController*>(share->modalViewController())) picker->choose(0);
    tour.settle(0.8);

    // Choosing the picture should have pushed the effects screen. Without it, a failure is counted
    // and the describe step is still tried.
    if (auto* render = dynamic_cast<RenderViewController*>(stack.topViewController())) {
        tour.capture("photo-effects", 1.2);
        render->doRender(2);
        tour.capture("photo-effects-frame");
        render->doSave();
        tour.settle(0.8);
    } else {
        tour.fail("the effects screen did not open");
    }

    if (auto* describe = dynamic_cast<DescribeViewController*>(stack.topViewController())) {
        // The description goes in through insertText after focusing the field, while the place is
        // simply set.
        describe->senddesc().becomeFirstResponder();
        describe->senddesc().insertText("宝宝第一次在花园里晒太阳，笑得好开心");
        describe->takeplace().setText("北京朝阳公园");
        describe->viewPressed();
        tour.capture("photo-describe");
        describe->doSave();
        tour.capture("photo-published");
        pressAlertButton(tour, 0);
        // The home tab is shown, reloading; until the home page is built it is its title.
        tour.capture("home-after-publishing", 1.5);
    } else {
        tour.fail("the describe screen did not open");
    }

    tour.showTab(1);
    if (previous)
        setenv("TENDRIL_PICTURES", previous->c_str(), 1);
    else
        unsetenv("TENDRIL_PICTURES");
}

} // namespace tendril
