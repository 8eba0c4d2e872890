/*
 * Drives the attention feed screen against a running service. The fixture opens the screen inside
 * a navigation controller, waits for its request and the tile pictures, and collects the tiles by
 * tag. Tile frames are checked against a fresh WaterfallLayout fed the same photo heights in the
 * same order, so the screen and the test apply the same column rules. The tests cover the two
 * feeds behind the title buttons, paging up to the total, the empty-feed tip, the stored feed when
 * offline, tapping a tile and a failed refresh.
 */
#include "SignedInScreenTest.h"

#include "browse/AsyncImageView.h"
#include "browse/WaterfallLayout.h"
#include "browse/screens/AttentionViewController.h"
#include "model/Database.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/routes/DetailRoutes.h"

#include <algorithm>

namespace tendril {
namespace {

using namespace platform;

class FeedTest : public testing::SignedInScreenTest {
protected:
    void open() {
        feed_ = std::make_shared<AttentionViewController>();
        screen_.show(std::make_shared<NavigationController>(feed_));
        waitForAnswer();
    }
    void waitForAnswer() {
        // Runs the main run loop until the screen stops loading, failing the test past the limit
        // of 20. It then advances the screen by 0.2 and finishes pending pictures, so the tiles
        // have both frames and images.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return !feed_->isLoading(); }, RunLoopMode::Default, 20));
        screen_.advance(0.2);
        finishPictures();
    }
    // The tiles in the order they were drawn (by tag).
    std::vector<AsyncImageView*> tiles() {
        // Sorting by tag puts tile i at index i, because the tests expect each tile's tag to equal
        // its index in the feed.
        auto found = screen_.all<AsyncImageView>(&feed_->scrollView());
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->tag() < b->tag(); });
        return found;
    }
    Button* feedButton(int tag) {
        auto* title = feed_->navigationItem().titleView().get();
        // The title view may be absent, in which case this returns null. A tagged view that is not
        // a Button also comes back null from the dynamic_cast.
        return dynamic_cast<Button*>(title ? title->viewWithTag(tag) : nullptr);
    }
    // Where the tiles of these photos go, placed one after the other from index `first`.
    static std::vector<Rect> expectedFrames(const std::vector<AttenPhotoInfo>& photos,
                                            WaterfallLayout& layout, int first) {
        // The layout is passed by reference, so its column bottoms carry over between calls. A
        // caller can feed one page only to advance the columns, then compute the next page from
        // index `first`.
        std::vector<Rect> frames;
        for (std::size_t i = 0; i < photos.size(); ++i)
            frames.push_back(layout.getLayout(
                100, AttentionViewController::tileHeight(photos[i].size_width, photos[i].size_height),
                first + static_cast<int>(i)));
        return frames;
    }

    std::shared_ptr<AttentionViewController> feed_;
};

TEST(FeedTileTest, TilesAre100WideAndKeepThePhotosRatio) {
    struct Case {
        MaybeText width, height;
        int tile;
    };
    for (const Case& c :
         {Case{"800", "600", 75}, Case{"600", "800", 133}, Case{"600", "600", 100}, Case{"0", "600", 100},
          Case{std::nullopt, "480", 100}, Case{"640", "", 100}, Case{"640.0", "480.0", 75}})
        EXPECT_EQ(AttentionViewController::tileHeight(c.width, c.height), c.tile)
            << c.width.value_or("none") << " x " << c.height.value_or("none");
}

TEST_F(FeedTest, TheFollowedFeedIsAThreeColumnWaterfall) {
    signIn("doudou_mama"); // follows the 小美 family
    open();
    // showFlg 0 is the followed feed, which the screen shows when first opened.
    EXPECT_EQ(feed_->showFlg(), 0);
    ASSERT_NE(feedButton(AttentionViewController::followedButtonTag), nullptr);
    EXPECT_EQ(feedButton(103)->currentTitle(), "我关注的");
    EXPECT_EQ(feedButton(103)->backgroundImageNameForState(ControlState::Normal), "btnl3.png");
    EXPECT_EQ(feedButton(104)->currentTitle(), "zev");
    EXPECT_EQ(feedButton(104)->frame(), (Rect{60, 0, 60, 31}));
    EXPECT_EQ(feedButton(104)->backgroundImageNameForState(ControlState::Normal), "btnr1.png");

    const auto& photos = feed_->arrPhotos();
    ASSERT_EQ(photos.size(), 10u);
    auto drawn = tiles();
    ASSERT_EQ(drawn.size(), 10u);
    WaterfallLayout layout;
    // Feeding all ten heights from index 0 also leaves `layout` holding the final column bottoms,
    // which the content height check below uses.
    const auto frames = expectedFrames(photos, layout, 0);
    EXPECT_EQ(drawn[0]->frame().origin, (Point{5, 5}));
    EXPECT_EQ(drawn[1]->frame().origin, (Point{110, 5}));
    EXPECT_EQ(drawn[2]->frame().origin, (Point{215, 5}));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i]->frame(), frames[i]) << i;
        EXPECT_TRUE(drawn[i]->image()) << i << ": " << drawn[i]->reference();
        ASSERT_TRUE(drawn[i]->attenPhotoInfo());
        // Each tile carries its photo's diffdate text as a view inside it.
        EXPECT_NE(screen_.viewWithText(photos[i].diffdate.value_or("?"), drawn[i]), nullptr) << i;
    }
    const int tallest = std::max({layout.imageOriginY_1(), layout.imageOriginY_2(), layout.imageOriginY_3()});
    // The scroll content ends 15 below the bottom of the tallest column.
    EXPECT_EQ(feed_->scrollView().contentSize().height, tallest + 15);
    EXPECT_TRUE(feed_->moreView().isHidden());
    Database store(app_.storeStack());
    // The second argument selects the feed as text, matching showFlg, so this reads the followed
    // feed's ten stored records.
    EXPECT_EQ(store.selectAttenPhotoInfoList(1, "0").size(), 10u);
}

TEST_F(FeedTest, TheShowFeedIsTheOtherTab) {
    signIn("doudou_mama");
    open();
    ASSERT_TRUE(screen_.tap(*feedButton(AttentionViewController::showButtonTag)));
    waitForAnswer();
    EXPECT_EQ(feed_->showFlg(), 1);
    EXPECT_EQ(feedButton(103)->backgroundImageNameForState(ControlState::Normal), "btnl1.png");
    EXPECT_EQ(feedButton(104)->backgroundImageNameForState(ControlState::Normal), "btnr3.png");
    // The show feed holds only featured photos whose owners do not have a private album, as
    // counted on the service side.
    const auto featured = serviceNumber("SELECT COUNT(*) FROM photos p JOIN users u ON u.id = p.userid "
                                        "WHERE p.featured > 0 AND u.album_private = 0");
    ASSERT_GT(featured, 0);
    EXPECT_EQ(tiles().size(), static_cast<std::size_t>(featured));
    Database store(app_.storeStack());
    EXPECT_EQ(store.selectAttenPhotoInfoList(1, "1").size(), static_cast<std::size_t>(featured));
    EXPECT_EQ(store.selectAttenPhotoInfoList(1, "0").size(), 10u) << "each feed keeps its own records";

    // Switching back reloads the followed feed and its ten tiles.
    ASSERT_TRUE(screen_.tap(*feedButton(AttentionViewController::followedButtonTag)));
    waitForAnswer();
    EXPECT_EQ(feed_->showFlg(), 0);
    EXPECT_EQ(tiles().size(), 10u);
}

TEST_F(FeedTest, LoadMoreContinuesTheColumnsUntilTheTotal) {
    // 25 extra photos plus the 10 seeded ones give a total of 35, which a page size of 20 splits
    // into 20 and 15.
    addPhotos("xiaomei_mama", 25, "2001-01-01 10:00:00", 600, 800);
    signIn("doudou_mama");
    open();
    EXPECT_EQ(feed_->total(), 35);
    const auto firstPage = feed_->arrPhotos();
    ASSERT_EQ(tiles().size(), 20u);
    EXPECT_FALSE(feed_->moreView().isHidden());
    WaterfallLayout layout;
    // The returned frames are dropped. The call only moves the layout's columns past page 1, so
    // page 2 frames continue below them.
    expectedFrames(firstPage, layout, 0);

    auto& wall = feed_->scrollView();
    // Scrolls to the bottom, then drags up 40 to trigger loading the next page.
    wall.setContentOffset({0, wall.contentSize().height - wall.bounds().height()});
    screen_.dragAndRelease(wall, {0, -40});
    waitForAnswer();
    EXPECT_EQ(feed_->pageOffset(), 2);
    auto drawn = tiles();
    ASSERT_EQ(drawn.size(), 35u);
    // Starting at index 20, past the first three indexes, keeps the columns from restarting at y
    // 5.
    const auto frames = expectedFrames(feed_->arrPhotos(), layout, 20);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(drawn[20 + i]->tag(), static_cast<int>(20 + i));
        EXPECT_EQ(drawn[20 + i]->frame(), frames[i]) << i;
    }
    EXPECT_GT(drawn[20]->frame().y(), 5) << "page 2 goes on under page 1";
    // With all 35 of 35 photos shown, the load-more view hides.
    EXPECT_TRUE(feed_->moreView().isHidden());
}

TEST_F(FeedTest, AnEmptyFollowedFeedShowsTheTipWhichOpensTheShowFeed) {
    signIn("doudou_mama");
    // Removing every follow of the signed-in user empties the followed feed.
    serviceSql("DELETE FROM follows WHERE userid = ?", useridOf("doudou_mama"));
    open();
    auto* tip = dynamic_cast<ImageView*>(feed_->view()->viewWithTag(AttentionViewController::tipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->imageName(), "tip_attention.png");
    // The tip image covers the whole view, and no tiles are drawn behind it.
    EXPECT_EQ(tip->frame(), feed_->view()->bounds());
    EXPECT_TRUE(tiles().empty());
    ASSERT_TRUE(screen_.tap(*tip));
    waitForAnswer();
    // Tapping the tip switches to the show feed and removes the tip.
    EXPECT_EQ(feed_->showFlg(), 1);
    EXPECT_EQ(feed_->view()->viewWithTag(AttentionViewController::tipTag), nullptr);
    EXPECT_FALSE(tiles().empty());
}

TEST_F(FeedTest, OfflineTheFeedComesFromTheStoreAndPhotosDoNotOpen) {
    app_.markRoute<AttentionPhotoDetailRoute>("AttentionPhotoDetail");
    signIn("doudou_mama");
    open();
    std::vector<Rect> online;
    for (auto* tile : tiles()) online.push_back(tile->frame());
    ASSERT_EQ(online.size(), 10u);

    // The screen is reopened with the offline flag set and the service stopped, so it must read
    // the stored records. The frames must match the online ones tile for tile.
    setenv("TENDRIL_OFFLINE", "1", 1);
    service_.stop();
    open();
    std::vector<Rect> offline;
    for (auto* tile : tiles()) offline.push_back(tile->frame());
    EXPECT_EQ(offline, online);
    EXPECT_EQ(feed_->total(), 10);
    for (auto* tile : tiles()) EXPECT_TRUE(tile->image());

    ASSERT_TRUE(screen_.tap(*tiles().front()));
    screen_.advance(0.5);
    // Offline, tapping a tile shows an alert instead of opening the detail screen. markRoute would
    // let viewWithClass find that screen if it had opened.
    EXPECT_FALSE(screen_.alertMessage().empty());
    EXPECT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(screen_.viewWithClass("AttentionPhotoDetail"), nullptr);
}

TEST_F(FeedTest, TappingATileCountsTheViewAndOpensTheOtherFamilysPhoto) {
    // The route factory records the route the screen asks for and returns a marker screen, so the
    // test can inspect the route's fields.
    std::optional<AttentionPhotoDetailRoute> opened;
    app_.screens().add<AttentionPhotoDetailRoute>([&](const AttentionPhotoDetailRoute& route) {
        opened = route;
        return std::make_shared<testing::MarkerScreen>("AttentionPhotoDetail");
    });
    signIn("doudou_mama");
    open();
    auto* tile = tiles()[3];
    const std::string photoid = tile->attenPhotoInfo()->photo_id.value_or("");
    // viewnum is read before the tap so that an increase of exactly one can be checked afterwards.
    const auto views = serviceNumber("SELECT viewnum FROM photos WHERE id = ?",
                                     static_cast<std::int64_t>(std::stoll(photoid)));
    ASSERT_TRUE(screen_.tap(*tile));
    screen_.advance(0.5);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->photoid, photoid);
    EXPECT_EQ(opened->userid, *LoginState().userid());
    // The route carries page 1, that page's ten photos and the feed total.
    EXPECT_EQ(opened->pageIndex, 1);
    ASSERT_TRUE(opened->listData);
    EXPECT_EQ(opened->listData->size(), 10u);
    EXPECT_EQ(opened->total, 10);
    EXPECT_EQ(opened->interfaceFlg, PhotoListKind::MainList);
    EXPECT_EQ(serviceNumber("SELECT viewnum FROM photos WHERE id = ?",
                            static_cast<std::int64_t>(std::stoll(photoid))),
              views + 1);
}

TEST_F(FeedTest, AFailedAnswerKeepsTheTiles) {
    signIn("doudou_mama");
    open();
    ASSERT_EQ(tiles().size(), 10u);
    service_.stop();
    // Dragging down 70 pulls to refresh while the service is stopped.
    screen_.dragAndRelease(feed_->scrollView(), {0, 70});
    waitForAnswer();
    EXPECT_FALSE(screen_.alertMessage().empty());
    EXPECT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(tiles().size(), 10u);
    // The stored followed-feed records survive the failed refresh.
    EXPECT_EQ(Database(app_.storeStack()).selectAttenPhotoInfoList(1, "0").size(), 10u);
}

} // namespace
} // namespace tendril
