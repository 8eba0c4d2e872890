/*
 * Drives the root tab controller through the TabShellTest fixture: each test calls open(), then
 * taps buttons, selects tabs, pushes screens or advances the virtual clock, and checks what is on
 * screen. The checks cover the bar's geometry and images, which navigation stack sits in the
 * controller's view, appearance callbacks, the unread-blessing badge and the cache trim at load.
 * The badge comes from the fixture's scripted server. pollWithCount sets the count reply and
 * advances one poll interval. finishWorkers waits for a worker's mark-as-read call and then
 * settles the main loop. requestsTo counts what the server received, which shows whether a poll or
 * a mark-as-read went out.
 */
#include "TabShellFixture.h"

#include "app/TabBarGeometry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "shared/NaviTitle.h"

#include <filesystem>

namespace tendril::testing {
namespace {

using namespace platform;

// Counts each appearance callback, so a test can see exactly how many times the tab controller
// forwarded appearance to a stack's top screen; the animated flag is ignored.
class CountingScreen : public ViewController {
public:
    int willAppear = 0;
    int didAppear = 0;
    int willDisappear = 0;
    int didDisappear = 0;

protected:
    void viewWillAppear(bool) override { ++willAppear; }
    void viewDidAppear(bool) override { ++didAppear; }
    void viewWillDisappear(bool) override { ++willDisappear; }
    void viewDidDisappear(bool) override { ++didDisappear; }
};

// Pictures placed on the bar itself: its background and the badge when shown.
std::size_t pictureCount(View& bar) {
    std::size_t count = 0;
    // Only direct subviews that are ImageViews count. The background is always one of them, so 1
    // means no badge, 2 means one badge, and a badge left behind by an earlier poll would make it
    // 3.
    for (auto& view : bar.subviews()) count += dynamic_cast<ImageView*>(view.get()) != nullptr;
    return count;
}

// Returns the text a screen's title view shows: a Label's own text, else the current title of its
// first subview when that is a Button, else an empty string (also when there is no title view at
// all).
std::string titleOf(ViewController& screen) {
    View* title = screen.navigationItem().titleView().get();
    if (auto* label = dynamic_cast<Label*>(title)) return label->text();
    // The feed's title is its switch, whose first side names the tab.
    if (title && !title->subviews().empty())
        if (auto* side = dynamic_cast<Button*>(title->subviews().front().get())) return side->currentTitle();
    return "";
}

TEST_F(TabShellTest, BuildsTheBarAndTheFiveStacks) {
    open();
    View* bar = tabs_->tabView();
    ASSERT_NE(bar, nullptr);
    const double height = tabs_->view()->bounds().height();
    // The bar is 320 wide and 61 high, pinned to the bottom of the controller's view, so with a
    // view of height h its top is at h - 61.
    EXPECT_EQ(bar->frame(), (Rect{0, height - 61, 320, 61}));
    // Converting to window coordinates (nullptr) checks that the bar's bottom edge is also the
    // window's, so the controller's view is not shifted.
    EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr).maxY(), screen_.window().bounds().height());
    // The bar's tag is 10 plus the selected tab: 11 right after open, 13 after tapping tab 3, 14
    // for tab 4 in the later tests.
    EXPECT_EQ(bar->tag(), 11);
    EXPECT_TRUE(screen_.isVisible(*bar));
    auto* background = dynamic_cast<ImageView*>(bar->viewWithTag(tabbar::backgroundTag));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->imageName(), "tab_bg.png");
    EXPECT_EQ(background->frame(), bar->bounds());
    EXPECT_EQ(delegate_.tabBarView(), bar);

    struct Tab {
        int tab;
        Rect frame;
        std::string image;
        std::string root;
        std::string title;
    };
    // The photo tab (3) is larger and higher than the other four. The images are those just after
    // open: the selected tab 1 shows the underscored name, while an unselected tab shows the plain
    // one; the next test sees the two swap.
    const Tab expected[] = {
        {1, {4, 16, 55, 43}, "tab_1.png", "MyInfoViewController", "我的"},
        {2, {60, 16, 55, 43}, "tab2.png", "AttentionViewController", "我关注的"},
        {3, {121, 4, 81, 55}, "tab3.png", "ShareViewController", "拍照"},
        {4, {206, 16, 55, 43}, "tab4.png", "MessageViewController", "祝福"},
        {5, {264, 16, 55, 43}, "tab5.png", "InformationViewController", "更多"},
    };
    for (const auto& tab : expected) {
        Button* button = tabs_->tabButton(tab.tab);
        EXPECT_EQ(button->tag(), tab.tab);
        EXPECT_EQ(button->superview(), bar);
        EXPECT_EQ(button->frame(), tab.frame) << tab.tab;
        EXPECT_EQ(button->currentImageName(), tab.image);
        auto& stack = tabs_->naviController(tab.tab);
        // Every stack reports to the tab controller itself.
        EXPECT_EQ(stack.delegate(), tabs_.get());
        EXPECT_STREQ(stack.navigationBar().className(), "MyUINavigationBar");
        EXPECT_EQ(stack.navigationBar().backgroundImageName(), "bar_bg.png");
        EXPECT_EQ(stack.navigationBar().frame().y(), 0);
        ASSERT_EQ(stack.viewControllers().size(), 1u);
        EXPECT_STREQ(stack.topViewController()->className(), tab.root.c_str());
        EXPECT_EQ(titleOf(*stack.topViewController()), tab.title);
        // Only the selected stack is in the view, under the bar.
        EXPECT_EQ(stack.view()->superview() != nullptr, tab.tab == 1);
        if (tab.tab == 1) {
            EXPECT_EQ(stack.view()->frame(), tabs_->view()->bounds());
        }
    }
    // Finding the first tab's title on screen shows its root screen is actually drawn.
    EXPECT_NE(screen_.viewWithText("我的"), nullptr);
}

TEST_F(TabShellTest, TappingATabSwitchesStacksAndImages) {
    open();
    ASSERT_TRUE(screen_.tap(*tabs_->tabButton(3)));
    EXPECT_EQ(tabs_->tabView()->tag(), 13);
    EXPECT_EQ(tabs_->tabButton(3)->currentImageName(), "tab_3.png");
    EXPECT_EQ(tabs_->tabButton(1)->currentImageName(), "tab1.png");
    // The stack that was shown leaves the view hierarchy, and the photo stack takes its place at
    // full size.
    EXPECT_EQ(tabs_->myNaviController().view()->superview(), nullptr);
    EXPECT_EQ(tabs_->photoNaviController().view()->superview(), tabs_->view());
    EXPECT_EQ(tabs_->photoNaviController().view()->frame(), tabs_->view()->bounds());
    EXPECT_NE(screen_.viewWithText("拍照"), nullptr);
    // The old tab's title is gone from the screen, not merely covered.
    EXPECT_EQ(screen_.viewWithText("我的"), nullptr);
    EXPECT_TRUE(screen_.isVisible(*tabs_->tabView()));
}

// First gets the message tab selected with a badge showing. A poll of 3 shows the badge, the tap
// on tab 4 sends one mark-as-read and hides it, and a poll of 5 brings it back while tab 4 stays
// selected. The second tap must then change nothing: no new request, the badge stays, the stack
// stays put, and previousNavStack is not overwritten.
TEST_F(TabShellTest, TappingTheSelectedTabDoesNothing) {
    open();
    pollWithCount(3);
    ASSERT_TRUE(screen_.tap(*tabs_->tabButton(4)));
    finishWorkers();
    ASSERT_EQ(requestsTo("/api/updateblessnewflag"), 1u);
    ASSERT_FALSE(tabs_->isBadgeShown());
    pollWithCount(5); // the badge is back
    auto* messages = tabs_->msgNaviController().view();
    // Captured before the repeat tap, to prove re-selecting the current tab leaves the record of
    // the shown stack alone.
    auto shownBefore = tabs_->previousNavStack();

    ASSERT_TRUE(screen_.tap(*tabs_->tabButton(4)));
    finishWorkers();
    EXPECT_EQ(tabs_->tabView()->tag(), 14);
    EXPECT_EQ(requestsTo("/api/updateblessnewflag"), 1u) << "no mark-as-read from the selected tab";
    EXPECT_TRUE(tabs_->isBadgeShown());
    EXPECT_EQ(tabs_->tabButton(4)->currentImageName(), "tab_4.png");
    EXPECT_EQ(messages->superview(), tabs_->view());
    EXPECT_TRUE(tabs_->msgNaviController().topViewController()->isVisible());
    EXPECT_EQ(tabs_->previousNavStack(), shownBefore);
}

TEST_F(TabShellTest, PushingHidesTheBarAndPoppingShowsIt) {
    open();
    for (int tab = 1; tab <= tabbar::tabCount; ++tab) {
        SCOPED_TRACE(tab);
        tabs_->selectTab(tab);
        auto detail = std::make_shared<ViewController>();
        // The push is animated, so the half-second advance lets it finish before the bar is
        // checked.
        tabs_->naviController(tab).pushViewController(detail, true);
        screen_.advance(0.5);
        EXPECT_TRUE(tabs_->tabView()->isHidden());

        // The pushed screen got the "返回" button, which pops it.
        auto* back = dynamic_cast<Button*>(detail->navigationItem().leftBarButtonItem()->customView().get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->frame(), (Rect{5, 6, 50, 31}));
        EXPECT_EQ(back->currentTitle(), "返回");
        EXPECT_EQ(back->backgroundImageNameForState(ControlState::Normal), "btn01.png");
        EXPECT_EQ(back->backgroundImageNameForState(ControlState::Highlighted), "btn01_h.png");
        // Tapping the back button pops the screen; the advance again lets the animation finish,
        // after which only the root is left and the bar is shown.
        ASSERT_TRUE(screen_.tap(*back));
        screen_.advance(0.5);
        EXPECT_EQ(tabs_->naviController(tab).viewControllers().size(), 1u);
        EXPECT_FALSE(tabs_->tabView()->isHidden());
    }
}

// Pushes here are unanimated, so the left items can be checked right away. A screen that brings
// its own left item keeps that exact item. A screen that hides its back button gets no left item,
// and no back button appears anywhere on screen.
TEST_F(TabShellTest, AScreenWithItsOwnLeftButtonOrAHiddenBackButtonKeepsIt) {
    open();
    auto own = std::make_shared<ViewController>();
    auto ownItem = std::make_shared<BarButtonItem>("完成", [] {});
    own->navigationItem().setLeftBarButtonItem(ownItem);
    tabs_->myNaviController().pushViewController(own, false);
    EXPECT_EQ(own->navigationItem().leftBarButtonItem(), ownItem);

    auto noBack = std::make_shared<ViewController>();
    noBack->navigationItem().setHidesBackButton(true);
    tabs_->myNaviController().pushViewController(noBack, false);
    EXPECT_EQ(noBack->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(screen_.button("返回"), nullptr);
}

TEST_F(TabShellTest, TabSwitchesForwardAppearanceToTheStacksTopScreens) {
    open();
    auto detail = std::make_shared<CountingScreen>();
    // Pushed while its stack is hidden: nothing appears yet.
    tabs_->attNaviController().pushViewController(detail, false);
    EXPECT_EQ(detail->willAppear, 0);

    // Switching to tab 2 forwards one will/did-appear pair to its top screen. The bar stays hidden
    // because that top screen is a pushed one, not the root, and previousNavStack records tab 2's
    // controllers.
    tabs_->selectTab(2);
    EXPECT_EQ(detail->willAppear, 1);
    EXPECT_EQ(detail->didAppear, 1);
    EXPECT_TRUE(tabs_->tabView()->isHidden()) << "a pushed screen is on top of the shown stack";
    EXPECT_EQ(tabs_->previousNavStack(), tabs_->attNaviController().viewControllers());

    // Leaving tab 2 forwards one disappear pair, and tab 1's root becomes visible with the bar
    // back.
    tabs_->selectTab(1);
    EXPECT_EQ(detail->willDisappear, 1);
    EXPECT_EQ(detail->didDisappear, 1);
    EXPECT_TRUE(tabs_->myNaviController().topViewController()->isVisible());
    EXPECT_FALSE(tabs_->tabView()->isHidden());

    // Returning raises the counts to 2, so each switch forwards exactly one pair.
    tabs_->selectTab(2);
    EXPECT_EQ(detail->willAppear, 2);
    EXPECT_EQ(detail->didAppear, 2);
    EXPECT_FALSE(tabs_->myNaviController().topViewController()->isVisible());
}

TEST_F(TabShellTest, BadgeGeometryFollowsTheCount) {
    open();
    struct Case {
        long long count;
        Rect frame;
        std::string image;
    };
    // Badge width follows the digit count: one digit 25 wide at x 230, two digits 34 at x 225,
    // three digits 40 at x 220, all 23 high at y 4. Both 99 and 100 are included to show where the
    // width steps up. The final count of 1 shows the badge shrinks back.
    const Case cases[] = {
        {9, {230, 4, 25, 23}, "Badge1w.png"},  {10, {225, 4, 34, 23}, "Badge2w.png"},
        {99, {225, 4, 34, 23}, "Badge2w.png"}, {100, {220, 4, 40, 23}, "Badge3w.png"},
        {1, {230, 4, 25, 23}, "Badge1w.png"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.count);
        pollWithCount(test.count);
        ImageView* badge = tabs_->badgeImageView();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->superview(), tabs_->tabView());
        EXPECT_EQ(badge->frame(), test.frame);
        EXPECT_EQ(badge->imageName(), test.image);
        ASSERT_EQ(badge->subviews().size(), 1u);
        auto* label = dynamic_cast<Label*>(badge->subviews().front().get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::to_string(test.count));
        // The count label spans the badge's full width and is 16 high, whatever the image.
        EXPECT_EQ(label->frame(), (Rect{0, 0, test.frame.width(), 16}));
        EXPECT_EQ(label->font().size, 13);
        EXPECT_EQ(pictureCount(*tabs_->tabView()), 2u) << "the old badge is gone";
    }
    // A count of 0, a failure and no reply at all leave the badge as it was.
    for (const char* body : {R"({"code":1,"newcount":0})", R"({"code":0,"newcount":7})", "not json"}) {
        answerCount(body);
        screen_.advance(TendrilViewController::pollInterval);
        ASSERT_NE(tabs_->badgeImageView(), nullptr) << body;
        EXPECT_EQ(tabs_->badgeImageView()->imageName(), "Badge1w.png") << body;
    }
}

TEST_F(TabShellTest, PollsEverySixtySecondsAfterLoading) {
    answerCount(R"({"code":1,"newcount":2})");
    open();
    screen_.advance(59);
    EXPECT_EQ(requestsTo("/api/getblessnewcount"), 0u);
    EXPECT_FALSE(tabs_->isBadgeShown());
    screen_.advance(0.6);
    EXPECT_EQ(requestsTo("/api/getblessnewcount"), 1u);
    EXPECT_TRUE(tabs_->isBadgeShown());
    screen_.advance(120);
    EXPECT_EQ(requestsTo("/api/getblessnewcount"), 3u);

    // The poll stops with the controller.
    screen_.show(std::make_shared<ViewController>());
    // Replacing the shown controller and dropping the last reference must end the timer, so
    // another 120 s adds no poll.
    tabs_.reset();
    screen_.advance(120);
    EXPECT_EQ(requestsTo("/api/getblessnewcount"), 3u);
}

TEST_F(TabShellTest, MessageTabMarksReadOnlyWhileABadgeIsShown) {
    open();
    // With no badge showing, selecting the message tab sends no mark-as-read at all.
    tabs_->selectTab(4);
    finishWorkers();
    EXPECT_EQ(requestsTo("/api/updateblessnewflag"), 0u);

    // Tab 1 is selected between visits because re-selecting the current tab does nothing. The poll
    // of 12 shows a badge, and code 0 makes the mark-as-read fail.
    tabs_->selectTab(1);
    pollWithCount(12);
    answerMark(R"({"code":0,"message":"稍后再试"})");
    tabs_->selectTab(4);
    finishWorkers();
    EXPECT_EQ(requestsTo("/api/updateblessnewflag"), 1u);
    EXPECT_TRUE(tabs_->isBadgeShown()) << "a refused mark-as-read keeps the badge, silently";
    EXPECT_EQ(screen_.alert(), nullptr);

    tabs_->selectTab(1);
    answerMark(R"({"code":1})");
    tabs_->selectTab(4);
    finishWorkers();
    EXPECT_EQ(requestsTo("/api/updateblessnewflag"), 2u);
    EXPECT_FALSE(tabs_->isBadgeShown());
    // After a successful mark, only the background picture remains on the bar.
    EXPECT_EQ(pictureCount(*tabs_->tabView()), 1u);
}

TEST_F(TabShellTest, ScreensReachTheTabsThroughTheirStack) {
    open();
    auto detail = std::make_shared<ViewController>();
    tabs_->attNaviController().pushViewController(detail, false);
    // A pushed screen finds the tab controller through the stack it sits on.
    RootTabs* tabs = RootTabs::of(*detail);
    ASSERT_EQ(tabs, tabs_.get());
    tabs->selectTab(2);
    EXPECT_EQ(tabs->selectedTab(), 2);
    // No poll has run yet, so no badge is shown.
    EXPECT_FALSE(tabs->isBadgeShown());
}

TEST_F(TabShellTest, CacheIsTrimmedAtLoadAsTheTableSays) {
    namespace fs = std::filesystem;
    constexpr std::uintmax_t megabyte = 1024 * 1024;
    struct Case {
        std::uintmax_t bytes;
        const char* operation;
        const char* days;
        bool deleted;
    };
    // With a limit of 0 MB: one whole megabyte is over it, a byte less is not.
    const Case cases[] = {
        {megabyte, "true", "1", true},   {megabyte - 1, "true", "1", false},
        {megabyte, "true", "5", false}, // the files are only three days old
        {megabyte, "false", "1", false}, {megabyte, "", "1", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.operation) + " " + std::to_string(test.bytes) + " " + test.days);
        fs::path cache = AppHome::current().documents() / "cache";
        fs::create_directories(cache / "sub");
        fs::path file = cache / "sub" / "picture";
        { std::ofstream(file).put('x'); }
        // The file is first written with one byte so it exists, then set to exactly the case's
        // size.
        fs::resize_file(file, test.bytes);
        auto& bundle = Bundle::main();
        bundle.setString("CACHE_OPERATION", test.operation);
        bundle.setString("CACHE_SIZE", "0");
        bundle.setString("CACHE_DAY", test.days);
        // Moves the clock's wall time three days ahead, so the file just written looks three days
        // old.
        screen_.clock().setWallSeconds(static_cast<double>(std::time(nullptr)) + 3 * 86400);

        open();
        EXPECT_EQ(!fs::exists(file), test.deleted);
        // Clears the cache so the next case starts from nothing.
        fs::remove_all(cache);
    }
}

TEST_F(TabShellTest, SnapshotWithABadge) {
    open();
    // A count of 12 gives the two-digit badge in the picture.
    pollWithCount(12);
    const std::filesystem::path file = std::filesystem::path(TENDRIL_SNAPSHOT_DIR) / "tabshell-badge.png";
    ASSERT_TRUE(writeSnapshot(screen_.window(), file));
    // The size floor only shows that a real image was written, not an empty file.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

} // namespace
} // namespace tendril::testing
