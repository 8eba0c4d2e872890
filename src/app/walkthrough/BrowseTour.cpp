// The browsing screens: the home page as timeline and as grid, the followed feed and the show
// feed, and a photo in the full-screen viewer.
#include "app/walkthrough/BrowseTour.h"
#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "app/walkthrough/Tour.h"
#include "browse/ImageCache.h"
#include "browse/screens/AttentionViewController.h"
#include "browse/screens/MyInfoViewController.h"
#include "calendar/CommonCalendar.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/graphics/ImageCodec.h"
#include "shared/OpenScreen.h"
#include "shared/routes/BrowseRoutes.h"

namespace tendril {

using namespace platform;

namespace {

// Lets the tiles' picture loads finish, then the frame settle.
void settlePictures(Tour& tour) {
    // Each of the three rounds waits for the worker pool to drain and then runs the main loop for
    // 0.3 s, so work posted back by finished loads gets its turn, along with any loads it starts.
    for (int round = 0; round < 3; ++round) {
        WorkerPool::shared().waitIdle();
        tour.settle(0.3);
    }
}

// The tab's root is the front of its stack. The result is null when there is no shell, the stack
// is empty, or the root is of another type.
template <class Screen> Screen* tabRoot(Tour& tour, int tab) {
    auto* shell = tour.tabs();
    if (!shell) return nullptr;
    const auto& stack = shell->naviController(tab).viewControllers();
    return stack.empty() ? nullptr : dynamic_cast<Screen*>(stack.front().get());
}

void tourViewer(Tour& tour, MyInfoViewController& home) {
    // The viewer needs the first photo and the baby's information, because the age caption comes
    // from the birthday.
    if (home.arrPhotos().empty() || !home.babyInfo()) {
        tour.fail("the home page shows no photo to open in the viewer");
        return;
    }
    const PhotoInfo& photo = home.arrPhotos().front();
    // A missing photo name becomes an empty URL. Failing to fetch or decode it ends the viewer
    // part with a failure.
    auto bytes = common::getNSDataFromUrl(photo.photo_name.value_or(""));
    auto picture = bytes ? decodeImage(*bytes) : Result<Image>(Error{"no picture"});
    if (!picture) {
        tour.fail("the viewer's picture did not load");
        return;
    }
    const std::string age =
        common::dateTransformBirthDate(home.babyInfo()->birthday.value_or(""), photo.shoottime.value_or(""));
    // makeScreen returns null when no screen is registered for the route.
    auto viewer = makeScreen(PhotoViewerRoute{makeImage(std::move(picture).value()), age});
    if (!viewer) {
        tour.fail("no viewer is registered");
        return;
    }
    // The detail pages lay the viewer over the whole window.
    tour.app().window().addSubview(viewer->viewShared());
    tour.capture("photo-viewer");
    // Closed as a person does, with a tap, which also brings the status bar back.
    tour.tap({160, 240});
    tour.settle();
    if (viewer->view()->superview()) tour.fail("a tap did not close the viewer");
}

} // namespace

void tourBrowse(Tour& tour) {
    tour.showTab(1);
    auto* home = tabRoot<MyInfoViewController>(tour, 1);
    if (!home) {
        tour.fail("the home page is not the first tab");
        return;
    }
    settlePictures(tour);
    tour.capture("home-timeline");
    // changeLayout toggles the layout, so the second call returns the home page to its timeline
    // before the viewer.
    home->changeLayout();
    settlePictures(tour);
    tour.capture("home-grid");
    home->changeLayout();
    settlePictures(tour);
    tourViewer(tour, *home);

    tour.showTab(2);
    if (auto* feed = tabRoot<AttentionViewController>(tour, 2)) {
        // Waits at most 10 seconds for the feed to stop loading. The capture is taken either way.
        RunLoop::main().runUntil([&] { return !feed->isLoading(); }, RunLoopMode::Default, 10);
        settlePictures(tour);
        tour.capture("feed");
        // The feed switches are found by tag in the title view. A missing title view or button
        // skips that capture without a failure.
        if (auto* title = feed->navigationItem().titleView().get()) {
            if (auto* show =
                    dynamic_cast<Control*>(title->viewWithTag(AttentionViewController::showButtonTag))) {
                feed->changeBtnClick(*show);
                RunLoop::main().runUntil([&] { return !feed->isLoading(); }, RunLoopMode::Default, 10);
                settlePictures(tour);
                tour.capture("feed-show");
            }
            if (auto* followed =
                    dynamic_cast<Control*>(title->viewWithTag(AttentionViewController::followedButtonTag))) {
                // Switching back to the followed feed leaves the tab as the tour found it.
                feed->changeBtnClick(*followed);
                RunLoop::main().runUntil([&] { return !feed->isLoading(); }, RunLoopMode::Default, 10);
            }
        }
    } else {
        tour.fail("the feed is not the second tab");
    }
    tour.showTab(1);
}

} // namespace tendril
