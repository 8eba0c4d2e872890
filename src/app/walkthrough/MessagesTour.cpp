// The message tab: the blessings on the demo parent's photos and the replies to hers, then
// the notices. Nothing is answered, followed or deleted.
#include "app/walkthrough/MessagesTour.h"
#include "app/TendrilViewController.h"
#include "app/walkthrough/Tour.h"
#include "messages/screens/MessageViewController.h"
#include "platform/foundation/WorkerPool.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr int messageTab = 4;

// Waits for the list's page, then lets its pictures load and the frame settle.
bool waitForList(Tour& tour, MessageViewController& centre, int list) {
    for (int wait = 0; wait < 100 && centre.isLoading(list); ++wait) tour.settle(0.1);
    for (int round = 0; round < 3; ++round) {
        WorkerPool::shared().waitIdle();
        tour.settle(0.3);
    }
    return !centre.isLoading(list);
}

} // namespace

void tourMessages(Tour& tour) {
    tour.showTab(messageTab);
    auto* shell = tour.tabs();
    if (!shell) return;
    auto& stack = shell->naviController(messageTab);
    auto* centre = stack.viewControllers().empty()
                       ? nullptr
                       : dynamic_cast<MessageViewController*>(stack.viewControllers().front().get());
    if (!centre) {
        tour.fail("the message tab has no message centre");
        return;
    }
    centre->showList(MessageViewController::blessList);
    if (!waitForList(tour, *centre, MessageViewController::blessList))
        tour.fail("the blessings did not load");
    if (centre->blessListData().empty()) tour.fail("the demo parent has no blessings");
    tour.capture("messages-blessings");

    centre->showList(MessageViewController::noticeList);
    if (!waitForList(tour, *centre, MessageViewController::noticeList)) tour.fail("the notices did not load");
    if (centre->noticeListData().empty()) tour.fail("the demo parent has no notices");
    tour.capture("messages-notices");

    centre->showList(MessageViewController::blessList);
    tour.showTab(1);
}

} // namespace tendril
