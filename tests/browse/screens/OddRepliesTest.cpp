/*
 * Checks that the home page and the followed-photos feed cope with reply shapes the service never
 * sends, served by a loopback server. The fixture routes a reply for the notice request, starts
 * the server, points the bundle's SERVICE setting at it and stores a session. Each test then
 * registers its own replies with answer(), shows a screen in a navigation controller and advances
 * the virtual clock. Afterwards it inspects the views, counting only the tiles that carry photo
 * data.
 */
#include "browse/AsyncImageView.h"
#include "browse/screens/AttentionViewController.h"
#include "browse/screens/MyInfoViewController.h"
#include "net/LoginState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LoopbackServer.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tendril {
namespace {

using namespace platform;

// Replies the real service never gives: numbers as text, texts as numbers, missing or
// broken lists. The pages draw what they can.
class OddRepliesTest : public ::testing::Test {
protected:
    OddRepliesTest() {
        // The variable is removed before any screen is built, so a value left in the environment
        // does not apply to these tests.
        unsetenv("TENDRIL_OFFLINE");
        // Every test gets this reply for the notice request on top of its own routes.
        answer("/api/getnoticehtml", R"({"code":1,"noticeresult":""})");
        server_.start();
        // The constructor body runs after app_ is built, so this setting replaces the unreachable
        // address app_ was given.
        platform::Bundle::main().setString("SERVICE", server_.url(""));
        // These session values match the ids in the baby info replies below: user 7, baby 3.
        LoginState login;
        login.setSid("s");
        login.setUserid("7");
        login.setBabyid("3");
    }
    // The body runs before the members are destroyed, so background work finishes while the server
    // and tester still exist.
    ~OddRepliesTest() override { WorkerPool::shared().waitIdle(); }

    void answer(const std::string& path, const std::string& body) {
        // The body is captured by value, so the route keeps its own copy after the caller's string
        // is gone. Each POST to the path gets the same body whatever the request holds.
        server_.route("POST", path, [body](const testing::RecordedRequest&, httplib::Response& reply) {
            reply.set_content(body, "application/json");
        });
    }
    std::vector<AsyncImageView*> photoTiles(View& wall) {
        std::vector<AsyncImageView*> tiles;
        for (auto* tile : screen_.all<AsyncImageView>(&wall))
            if (tile->photoInfo() || tile->attenPhotoInfo()) tiles.push_back(tile);
        return tiles;
    }

    testing::LoopbackServer server_;
    testing::ScreenTestApp app_{"http://127.0.0.1:9"};
    ScreenTester screen_;
};

// The code, total and bless count come as text and photoid "12" too. The list also holds a string
// and a null, which must be dropped, not drawn.
TEST_F(OddRepliesTest, TheHomePageTakesNumbersAsTextAndSkipsWhatIsNotAPhoto) {
    answer("/api/getbabyinfo",
           R"({"code":"1","babyinfo":{"babyid":3,"userid":7,"nickname":"小美","birthday":"2024-01-01",)"
           R"("gender":"male","photourl":""}})");
    answer("/api/getphotolist",
           R"({"code":1,"pageoffset":"1","total":"42","blessnum":"5","searchresult":[)"
           R"({"photoid":11,"smallphotourl":"","shootdatefull":"2024-02-01 10:00:00","photoswidth":640},)"
           R"("not a photo",null,)"
           R"({"photoid":"12","shootdatefull":"2024-01-31 09:00:00"}]})");
    auto home = std::make_shared<MyInfoViewController>();
    screen_.show(std::make_shared<NavigationController>(home));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(home->header().nikeName().text(), "小美");
    EXPECT_EQ(home->header().gender().imageName(), "male.png");
    // An empty photourl leaves the header showing its bundled placeholder picture.
    EXPECT_EQ(home->header().headImage().imageView()->imageName(), "sz180x180.png");
    EXPECT_EQ(home->header().photoCount().text(), "42");
    EXPECT_EQ(home->header().blessCount().text(), "5");
    // Four list entries give 2 tiles: the two objects.
    EXPECT_EQ(photoTiles(home->scrollView()).size(), 2u);
    EXPECT_FALSE(home->moreView().isHidden()) << "42 photos: more pages";
}

// searchresult is an object, not a list. The header still fills, the wall has no tiles and the
// empty-day prompt appears.
TEST_F(OddRepliesTest, TheHomePageWithoutAListKeepsItsHeaderAndDrawsAnEmptyWall) {
    answer("/api/getbabyinfo",
           R"({"code":1,"babyinfo":{"babyid":"3","nickname":"豆豆","birthday":"2024-01-01"}})");
    answer("/api/getphotolist", R"({"code":1,"total":0,"searchresult":{"oops":true}})");
    auto home = std::make_shared<MyInfoViewController>();
    screen_.show(std::make_shared<NavigationController>(home));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(home->header().nikeName().text(), "豆豆");
    EXPECT_TRUE(photoTiles(home->scrollView()).empty());
    EXPECT_NE(screen_.button("今天还没记录宝宝成长喔~ 点我拍个照吧"), nullptr);
}

// Tiles are 100 wide and step 105 to the right from x 5. 800x600 scales to height 600/800*100 =
// 75. A null, non-numeric or negative size falls back to a 100x100 square, and the bare 17 is
// skipped.
TEST_F(OddRepliesTest, TheFeedDrawsItemsWithOddSizesSquare) {
    answer("/api/getattenphotos",
           R"({"code":"1","pageoffset":1,"total":"3","searchresult":[)"
           R"({"photoid":1,"photoswidth":"800","photosheight":"600","diffdate":"3天"},)"
           R"({"photoid":2,"photoswidth":null,"photosheight":"abc"},)"
           R"(17,)"
           R"({"photoid":3,"photoswidth":-4,"photosheight":100}]})");
    auto feed = std::make_shared<AttentionViewController>();
    screen_.show(std::make_shared<NavigationController>(feed));
    // Waits up to 10 on the run loop for loading to end. A timeout makes runUntil return false and
    // stops the test.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !feed->isLoading(); }, RunLoopMode::Default, 10));
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alert(), nullptr);
    auto tiles = photoTiles(feed->scrollView());
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->frame(), (Rect{5, 5, 100, 75}));
    EXPECT_EQ(tiles[1]->frame(), (Rect{110, 5, 100, 100}));
    EXPECT_EQ(tiles[2]->frame(), (Rect{215, 5, 100, 100}));
    // The total "3" is read from text.
    EXPECT_EQ(feed->total(), 3);
}

// A body that is not JSON must raise the failure alert, which is dismissed with its 确定 button.
TEST_F(OddRepliesTest, ABodyThatIsNotJsonShowsTheFailureAlert) {
    answer("/api/getbabyinfo", "<html>busy</html>");
    auto home = std::make_shared<MyInfoViewController>();
    screen_.show(std::make_shared<NavigationController>(home));
    screen_.advance(0.5);
    EXPECT_FALSE(screen_.alertMessage().empty());
    EXPECT_TRUE(screen_.answerAlert("确定"));
}

} // namespace
} // namespace tendril
