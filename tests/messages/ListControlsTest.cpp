/*
 * Tests the pull-to-refresh header, the load-more footer, the tip banner and a snapshot of them,
 * driven by ScreenTester's drags, flings and virtual clock. ListScreen owns a 320×416 list with
 * 1000 points of content. It passes the list's scroll delegate calls to both controls and counts
 * their callbacks. ListControlsTest shows a fresh screen for each test. The tests pin down the
 * header's 60-point trigger, the insets held while loading, the status texts, the arrow's turn and
 * the footer's place at the content's bottom.
 */
#include "messages/LoadMoreView.h"
#include "messages/RefreshView.h"
#include "messages/TDActivityIndicator.h"
#include "messages/TipView.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "shared/NaviTitle.h"

#include <gtest/gtest.h>

#include <regex>

namespace tendril {
namespace {

using namespace platform;

// A list screen as the Parts build them: it forwards its list's scrolling to both controls.
class ListScreen : public ViewController,
                   public ScrollViewDelegate,
                   public RefreshViewDelegate,
                   public LoadMoreViewDelegate {
public:
    // With 1000 points of content, the list's bottom offset is 1000 - 416 = 584.
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect{0, 0, 320, 416});
    std::shared_ptr<RefreshView> refresh = std::make_shared<RefreshView>();
    std::shared_ptr<LoadMoreView> more = std::make_shared<LoadMoreView>();
    // Counts of header and footer callbacks; tests reset them before each case they measure.
    int refreshes = 0;
    int mores = 0;
    // When set, a header callback starts loading at once, the way a list begins a reload on a
    // pull.
    bool startsLoading = false;

    // Dragging and scrolling go to both controls, header first.
    void scrollViewWillBeginDragging(ScrollView& s) override {
        refresh->scrollViewWillBeginDragging(s);
        more->scrollViewWillBeginDragging(s);
    }
    void scrollViewDidScroll(ScrollView& s) override {
        refresh->scrollViewDidScroll(s);
        more->scrollViewDidScroll(s);
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        refresh->scrollViewDidEndDragging(s, decelerate);
        more->scrollViewDidEndDragging(s, decelerate);
    }
    // Deceleration goes only to the footer; its "rest at the bottom" check depends on it.
    void scrollViewWillBeginDecelerating(ScrollView& s) override { more->scrollViewWillBeginDecelerating(s); }
    void scrollViewDidEndDecelerating(ScrollView& s) override { more->scrollViewDidEndDecelerating(s); }
    void refreshViewDidCallBack() override {
        ++refreshes;
        if (startsLoading) refresh->startLoading();
    }
    void moreViewDidCallBack() override { ++mores; }

protected:
    // The content size is set before the footer's setup because the footer is placed at the
    // content height (y 1000). The header is set up before anything else is added, so it is the
    // list's first subview.
    void viewDidLoad() override {
        list->setContentSize({320, 1000});
        list->setAlwaysBounceVertical(true);
        list->setDelegate(this);
        view()->addSubview(list);
        refresh->setupWithOwner(*list, this);
        more->setOwner(*list);
        more->setDelegate(this);
        list->addSubview(more);
        more->setupWithOwner();
    }
};

class ListControlsTest : public ::testing::Test {
protected:
    // Showing the screen loads its view, which runs viewDidLoad above.
    void SetUp() override { screen_.show(list_); }
    ScrollView& list() { return *list_->list; }

    ScreenTester screen_;
    std::shared_ptr<ListScreen> list_ = std::make_shared<ListScreen>();
};

TEST_F(ListControlsTest, HeaderAndFooterSitAroundTheContent) {
    EXPECT_EQ(list().subviews().front().get(), list_->refresh.get()) << "behind all content";
    // The header sits just above the content: 60 high, at y -60.
    EXPECT_EQ(list_->refresh->frame(), (Rect{0, -60, 320, 60}));
    EXPECT_FALSE(list_->refresh->refreshIndicator()->isAnimating());
    EXPECT_EQ(list_->more->frame(), (Rect{0, 1000, 320, 33}));
    // The footer stays where it was until setupWithOwner runs again, which moves it to the new
    // bottom at y 1600.
    list().setContentSize({320, 1600});
    list_->more->setupWithOwner();
    EXPECT_EQ(list_->more->frame(), (Rect{0, 1600, 320, 33}));
}

TEST_F(ListControlsTest, PullingSixtyPointsRefreshesAndFiftyNineDoesNot) {
    struct Case {
        double distance;
        int refreshes;
    };
    // Each case starts from rest with a zeroed count. Without startsLoading, nothing holds the
    // header open, so every case settles at offset 0.
    for (const Case test : {Case{60, 1}, Case{59, 0}, Case{61, 1}, Case{20, 0}}) {
        ListScreen& screen = *list_;
        screen.refreshes = 0;
        screen_.dragAndRelease(list(), {0, test.distance});
        EXPECT_EQ(screen.refreshes, test.refreshes) << test.distance;
        EXPECT_EQ(list().contentOffset().y, 0) << "settles back without loading";
    }
}

// A list whose answer comes back while it still settles from the pull (an asynchronous
// load) closes the header all the same.
TEST_F(ListControlsTest, AnAnswerDuringTheSettlingStillClosesTheHeader) {
    list_->startsLoading = true;
    RefreshView& header = *list_->refresh;
    // The false argument leaves the list still settling, as the next assertion requires, so the
    // answer arrives mid-bounce.
    screen_.dragAndRelease(list(), {0, 120}, false);
    ASSERT_TRUE(header.isLoading());
    ASSERT_TRUE(list().isDecelerating());
    header.stopLoading();
    screen_.advance(1);
    EXPECT_EQ(list().contentInset(), EdgeInsets{});
    EXPECT_EQ(list().contentOffset().y, 0);
}

TEST_F(ListControlsTest, TextsAndArrowFollowThePull) {
    RefreshView& header = *list_->refresh;
    // 30 points is short of the trigger, so the header still says "pull".
    screen_.drag(list(), {0, 30});
    EXPECT_EQ(header.refreshStatusLabel()->text(), "下拉可以刷新...");
    screen_.drag(list(), {0, 61});
    EXPECT_EQ(header.refreshStatusLabel()->text(), "松开即刷新...");
    // Past 60 points the arrow is turned by 3.14.
    EXPECT_DOUBLE_EQ(header.refreshArrowImageView()->transform().rotationAngle(), 3.14);
    // Exactly at the trigger distance the header still says "pull", yet letting go refreshes.
    screen_.drag(list(), {0, 60});
    EXPECT_EQ(header.refreshStatusLabel()->text(), "下拉可以刷新...");
    EXPECT_TRUE(header.refreshArrowImageView()->transform().isIdentity());
    screen_.release(list());
    EXPECT_EQ(list_->refreshes, 1);
}

TEST_F(ListControlsTest, LoadingHoldsTheHeaderOpenUntilStopped) {
    list_->startsLoading = true;
    RefreshView& header = *list_->refresh;
    // With loading started, the header is held open: offset -60 and a top inset of 60 keep it in
    // view.
    screen_.dragAndRelease(list(), {0, 80});
    ASSERT_TRUE(header.isLoading());
    EXPECT_EQ(list().contentOffset().y, -60);
    EXPECT_EQ(list().contentInset().top, 60);
    EXPECT_EQ(header.refreshStatusLabel()->text(), "加载中...");
    EXPECT_TRUE(header.refreshArrowImageView()->isHidden());
    EXPECT_TRUE(header.refreshIndicator()->isAnimating());

    // A second pull while loading does not call back again.
    screen_.dragAndRelease(list(), {0, 90});
    EXPECT_EQ(list_->refreshes, 1);

    header.stopLoading();
    // 0.3 seconds is enough for the closing animation to finish.
    screen_.advance(0.3);
    EXPECT_FALSE(header.isLoading());
    EXPECT_EQ(list().contentInset(), EdgeInsets{});
    EXPECT_EQ(list().contentOffset().y, 0);
    EXPECT_EQ(header.refreshStatusLabel()->text(), "下拉可以刷新...");
    EXPECT_FALSE(header.refreshArrowImageView()->isHidden());
    EXPECT_FALSE(header.refreshIndicator()->isAnimating());
    const std::string updated = header.refreshLastUpdatedTimeLabel()->text();
    EXPECT_TRUE(std::regex_match(updated, std::regex("最后更新: \\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")))
        << updated;
    // The time shown is formatted from the clock at the moment loading stopped.
    EXPECT_EQ(updated, "最后更新: " + DateFormatter("MM-dd HH:mm:ss").format(Date::now()));
}

TEST_F(ListControlsTest, ScrollingPastTheTopWhileLoadingRemovesTheInset) {
    // Loading can start without a pull; after 0.3 seconds the inset is open.
    list_->refresh->startLoading();
    screen_.advance(0.3);
    ASSERT_EQ(list().contentInset().top, 60);
    screen_.drag(list(), {0, -100}); // content moves up, the list shows rows under the top
    EXPECT_GT(list().contentOffset().y, 0);
    EXPECT_EQ(list().contentInset(), EdgeInsets{});

    struct Case {
        double y;
        double top;
    };
    // Within the header the inset follows the offset; pulled further it stays.
    for (const Case test : {Case{-30, 30}, Case{-60, 60}, Case{-90, 60}, Case{15, 0}}) {
        // Puts the open inset back before the over-pull case, so that case starts with the header
        // open.
        if (test.y == -90) list().setContentInset({60, 0, 0, 0});
        list().setContentOffset({0, test.y});
        EXPECT_EQ(list().contentInset().top, test.top) << test.y;
    }
    // Ends the drag begun above so the list is not left held.
    screen_.release(list());
}

TEST_F(ListControlsTest, AFlingThatEndsAtTheBottomLoadsMoreOnce) {
    list().setContentOffset({0, 400});
    // A fling hard enough to reach the bottom comes to rest at 584 and calls back once. The footer
    // is back to its "pull up" text.
    screen_.fling(list(), {0, -3000});
    ASSERT_EQ(list().contentOffset().y, 1000 - 416) << "came to rest at the bottom";
    EXPECT_EQ(list_->mores, 1);
    EXPECT_EQ(list_->more->moreStatusLabel()->text(), "上拉可以加载更多...");

    // A fling that stops short of the bottom calls nothing.
    list().setContentOffset({0, 0});
    list_->mores = 0;
    screen_.fling(list(), {0, -100});
    // Stops more than 3 points short of the bottom, so the footer stays quiet.
    EXPECT_LT(list().contentOffset().y, 1000 - 416 - 3);
    EXPECT_EQ(list_->mores, 0);
}

TEST_F(ListControlsTest, PullingUpPastTheFooterLoadsMoreOnceForTheGesture) {
    const double limit = 1000 - 416;
    list().setContentOffset({0, limit});
    screen_.drag(list(), {0, -20});
    EXPECT_EQ(list_->more->moreStatusLabel()->text(), "上拉可以加载更多...");
    // The extra pull goes beyond the footer's 33 points, so the text turns to "release" and the
    // arrow turns by 3.14.
    screen_.drag(list(), {0, -34});
    EXPECT_EQ(list_->more->moreStatusLabel()->text(), "松开加载更多...");
    EXPECT_DOUBLE_EQ(list_->more->moreArrowImageView()->transform().rotationAngle(), 3.14);
    screen_.release(list());
    EXPECT_EQ(list().contentOffset().y, limit) << "bounced back to the bottom";
    EXPECT_EQ(list_->mores, 1) << "the bounce coming to rest does not call back a second time";

    // A pull that ends resting at the bottom still loads more, even without passing the footer.
    screen_.dragAndRelease(list(), {0, -33});
    EXPECT_EQ(list_->mores, 2) << "33 is not past the footer, but the list rests at its bottom";
}

class TipViewTest : public ::testing::Test {
protected:
    ScreenTester screen_;
};

TEST_F(TipViewTest, SlidesInForTwoSecondsAndGoes) {
    auto page = std::make_shared<ViewController>();
    // Inside a navigation controller the page rests at y 0 of the area below the bar.
    screen_.show(std::make_shared<NavigationController>(page));
    // Screens rest at y 0 of the area below the bar, and the banner moves them to 33 and back.
    const double resting = 0;
    EXPECT_EQ(page->view()->frame().y(), resting);
    // currTipView hands out one shared banner on repeated calls.
    auto tip = TipView::currTipView();
    EXPECT_EQ(tip, TipView::currTipView());
    tip->displayActivity("8张新照片", *page);
    EXPECT_EQ(tip->superview(), page->view());
    // The banner sits 33 points above the page's top. The page slides down 33 to reveal it.
    EXPECT_EQ(tip->frame(), (Rect{10, -33, 300, 33}));
    EXPECT_EQ(tip->messageLabel()->text(), "8张新照片");
    EXPECT_EQ(tip->messageLabel()->textColor(), Color::rgb(228, 104, 44));
    EXPECT_EQ(tip->delegate(), page.get());

    EXPECT_EQ(page->view()->frame().y(), resting + 33);
    screen_.advance(0.5);
    EXPECT_DOUBLE_EQ(page->view()->presentationFrame().y(), resting + 33);
    // After 2.4 seconds in all the page is still down. At 2.6 it is back, and the banner leaves
    // its superview only after a further 0.5.
    screen_.advance(1.9);
    EXPECT_EQ(page->view()->frame().y(), resting + 33) << "shown for two seconds";
    screen_.advance(0.2);
    EXPECT_EQ(page->view()->frame().y(), resting);
    EXPECT_EQ(tip->superview(), page->view()) << "leaves with the slide";
    screen_.advance(0.5);
    EXPECT_EQ(tip->superview(), nullptr);
    // Removal also clears the delegate that displayActivity set to the page.
    EXPECT_EQ(tip->delegate(), nullptr);
}

// Renders two PNGs: the top of the list, with loading header, tip and indicator, and the bottom,
// with the footer past its trigger.
TEST(ListControlsSnapshot, HeaderFooterTipAndIndicator) {
    ScreenTester screen;
    auto list = std::make_shared<ListScreen>();
    setNaviTitle(*list, "祝福");
    screen.show(std::make_shared<NavigationController>(list, MyUINavigationBar::make));
    // Twenty rows 50 points apart, from y 10 to y 1000, fill the 1000 points of content.
    for (int row = 0; row < 20; ++row) {
        auto label = std::make_shared<Label>(Rect{15, 10 + row * 50.0, 290, 40});
        label->setText("第 " + std::to_string(row + 1) + " 条祝福");
        list->list->addSubview(label);
    }
    list->refresh->startLoading();
    TipView::currTipView()->displayActivity("8张新照片", *list);
    TDActivityIndicator::currentIndicator()->displayActivity();
    // 0.6 seconds lets the tip slide in before the shot.
    screen.advance(0.6);
    const std::filesystem::path folder{TENDRIL_SNAPSHOT_DIR};
    ASSERT_TRUE(writeSnapshot(screen.window(), folder / "list-controls-top.png"));
    TDActivityIndicator::currentIndicator()->hide();
    list->refresh->stopLoading();
    // 3 seconds let the tip leave and the header close before the bottom shot.
    screen.advance(3);

    list->list->setContentOffset({0, 1000 - 416});
    // 40 points up from the bottom passes the footer's trigger, as the next assertion checks.
    screen.drag(*list->list, {0, -40});
    ASSERT_EQ(list->more->moreStatusLabel()->text(), "松开加载更多...");
    screen.advance(0.25); // the arrow's turn
    ASSERT_TRUE(writeSnapshot(screen.window(), folder / "list-controls-bottom.png"));
    // Releasing after the shot ends the held drag.
    screen.release(*list->list);
}

} // namespace
} // namespace tendril
