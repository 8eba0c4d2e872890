// The photo detail page: a photo of the demo parent with its blessings and a reply, and
// the input bar with the keyboard up.
#include "app/walkthrough/DetailTour.h"

#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "app/walkthrough/Tour.h"
#include "detail/screens/PhotoDetailViewController.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/ui/NavigationController.h"
#include "shared/routes/DetailRoutes.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// The newest photo of the demo parent's wall that has blessings, or the newest of all.
std::optional<std::string> blessedPhoto(int& total) {
    const ServiceReply reply =
        ServiceCall("URL_GETPHOTOLIST").field("pageoffset", 1).field("hitperpage", 20).startSynchronous();
    if (!reply.succeeded()) return std::nullopt;
    total = static_cast<int>(reply.reply["total"].intValue());
    std::optional<std::string> first;
    for (const JsonValue& item : reply.reply["searchresult"].items()) {
        if (!first) first = item["photoid"].textOr("");
        if (item["blessnum"].intValue() > 0) return item["photoid"].textOr("");
    }
    return first;
}

} // namespace

void tourDetail(Tour& tour) {
    tour.showTab(1);
    auto* shell = tour.tabs();
    int total = 0;
    const auto photo = blessedPhoto(total);
    if (!shell || !photo) {
        tour.fail("no photo of the demo parent to open in the detail page");
        return;
    }
    MyPhotoDetailRoute route;
    route.photoid = *photo;
    route.userid = LoginState().userid().value_or("");
    route.pageIndex = 1;
    route.total = total;
    auto screen = tour.app().screens().make(route);
    auto* page = dynamic_cast<PhotoDetailViewController*>(screen.get());
    if (!page) {
        tour.fail("no detail page is registered");
        return;
    }
    auto& stack = shell->naviController(1);
    stack.pushViewController(screen, false);
    tour.settle(1);
    // A fresh home shows the page's first-use guide once.
    if (page->guideImageView()) {
        tour.capture("photo-detail-guide");
        page->closeGuideView();
    }
    tour.capture("photo-detail", 1.5);

    // The blessings under the photo, the first with its reply open.
    if (!page->blessings().blessListArray().empty()) page->displayReply(0);
    auto& base = page->baseScrollView();
    const double bottom = base.contentSize().height - base.bounds().height();
    if (bottom > 0) base.setContentOffset({0, bottom});
    tour.capture("photo-detail-blessings");

    page->photoBlessClick();
    if (auto* bar = page->blessSendedView()) bar->blessTextField().setText("祝小美健康快乐！");
    tour.capture("photo-detail-input-bar");

    page->hideReply();
    stack.popToRootViewController(false);
    tour.settle();
}

} // namespace tendril
