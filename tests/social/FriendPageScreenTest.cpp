/*
 * Tests FriendInfoController, the page that shows another family's baby header, photo grid and
 * follow button. open() builds the page from a FriendInfoRoute made of a user id and a name, shows
 * it, and lets its pictures finish. tiles() collects the PhotoView children of the scroll view in
 * photoindex order, so index i lines up with arrPhotos()[i]. pullToRefresh() drags past the top
 * edge to reload page one, and loadMore() drags past the bottom edge to fetch the next page.
 * Checks compare tiles with arrPhotos(), header counts with queries on the service database, and
 * geometry with photogrid's tileFrame and contentHeight.
 */
#include "SocialScreenFixture.h"
#include "browse/PhotoGridLayout.h"
#include "browse/PhotoView.h"
#include "shared/routes/DetailRoutes.h"
#include "social/screens/FriendInfoController.h"

#include <algorithm>

namespace tendril {
namespace {

using namespace platform;
using testing::SocialScreenTest;

class FriendPageScreenTest : public SocialScreenTest {
protected:
    FriendInfoController& open(const Session& family, const std::string& userName) {
        page_ = std::make_shared<FriendInfoController>(FriendInfoRoute{family.userid, userName});
        show(page_);
        // Pictures are finished after show, so header-image and tile checks run once loading has
        // settled.
        finishPictures();
        return *page_;
    }
    // The grid's tiles, top left first.
    std::vector<PhotoView*> tiles() {
        // Subviews that are not PhotoView, such as the header or the more-view, fail the
        // dynamic_cast and are skipped.
        std::vector<PhotoView*> found;
        for (const auto& child : page_->scrollView().subviews())
            if (auto* tile = dynamic_cast<PhotoView*>(child.get())) found.push_back(tile);
        // Sorting makes the order independent of subview order; after loadMore, the first page's
        // tiles keep indexes 0 to 19 and the new one gets 20.
        std::sort(found.begin(), found.end(),
                  [](PhotoView* a, PhotoView* b) { return a->photoindex() < b->photoindex(); });
        return found;
    }
    void pullToRefresh() {
        // Resetting the offset to 0 makes the 70-point downward drag start at the top, where it
        // triggers the refresh.
        page_->scrollView().setContentOffset({0, 0});
        screen_.dragAndRelease(page_->scrollView(), {0, 70});
        screen_.advance(0.5);
        finishPictures();
    }
    void loadMore() {
        auto& wall = page_->scrollView();
        // An offset of contentSize height minus bounds height puts the view at its bottom edge, so
        // the 40-point upward drag pulls past it and asks for the next page.
        wall.setContentOffset({0, wall.contentSize().height - wall.bounds().height()});
        screen_.dragAndRelease(wall, {0, -40});
        screen_.advance(0.5);
        finishPictures();
    }
    static bool has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    std::shared_ptr<FriendInfoController> page_;
};

TEST_F(FriendPageScreenTest, APublicAlbumShowsTheBabyAndItsPhotosAndTheButtonFollows) {
    const Session me = signIn("tiantian_mama");
    const Session doudou = session("doudou_mama");
    // Only top-level blessings (parent NULL) on this family's photos are counted, the figure the
    // header's bless count should show.
    const std::int64_t blessings =
        serviceNumber("SELECT COUNT(*) FROM blessings s JOIN photos p ON p.id = s.photoid "
                      "WHERE p.userid = ? AND s.parent IS NULL",
                      static_cast<std::int64_t>(std::stoll(doudou.userid)));
    open(doudou, "doudou_mama");

    EXPECT_EQ(page_->title(), "doudou_mama");
    BabyHeader& header = page_->header();
    EXPECT_EQ(header.nikeName().text(), "豆豆");
    EXPECT_FALSE(header.gender().isHidden());
    EXPECT_EQ(header.gender().imageName(), "male.png");
    EXPECT_FALSE(header.age().text().empty());
    EXPECT_FALSE(page_->pUrl().empty());
    EXPECT_NE(header.headImage().image(), nullptr) << "the avatar came through the image cache";
    EXPECT_EQ(header.photoCount().text(), "6");
    EXPECT_EQ(header.blessCount().text(), std::to_string(blessings));
    EXPECT_FALSE(page_->showsLockedAlbum());
    EXPECT_TRUE(page_->moreView().isHidden());

    auto grid = tiles();
    ASSERT_EQ(grid.size(), 6u);
    ASSERT_EQ(page_->arrPhotos().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const PhotoView& tile = *grid[static_cast<std::size_t>(i)];
        const AttenPhotoInfo& photo = page_->arrPhotos()[static_cast<std::size_t>(i)];
        // value_or("?") turns a missing field into a visible mismatch instead of a
        // bad_optional_access exception.
        EXPECT_EQ(tile.frame(), photogrid::tileFrame(1, i));
        EXPECT_EQ(tile.photoid(), photo.photo_id.value_or("?"));
        EXPECT_EQ(tile.photoUrl(), photo.small_photo_name.value_or("?"));
        EXPECT_EQ(tile.difftime(), photo.diffdate.value_or("?"));
        EXPECT_FALSE(tile.difftime().empty());
        EXPECT_EQ(tile.birthday(), page_->birthday());
        EXPECT_EQ(photo.owner_userid, doudou.userid);
    }
    // A literal frame for index 5 on page 1 pins tileFrame's result independently of the helper.
    EXPECT_EQ(grid[5]->frame(), (Rect{83, 203, 75, 75}));
    EXPECT_EQ(page_->scrollView().contentSize().height, photogrid::contentHeight(1, 6));

    // Following from the page changes both sides' lists; pressing "已关注" does nothing.
    ASSERT_EQ(page_->btnAttention().currentTitle(), "关注");
    ASSERT_TRUE(screen_.tap(page_->btnAttention()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "提交成功");
    screen_.answerAlert("确定");
    EXPECT_EQ(page_->btnAttention().currentTitle(), "已关注");
    EXPECT_TRUE(has(listOf(me, "URL_GETATTENTIONLIST"), doudou.userid));
    EXPECT_TRUE(has(listOf(doudou, "URL_GETFANSLIST"), me.userid));
    // A second tap on the followed button sends nothing and raises no alert.
    ASSERT_TRUE(screen_.tap(page_->btnAttention()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(page_->btnAttention().currentTitle(), "已关注");

    // A new opening asks the service for the follow state.
    open(doudou, "doudou_mama");
    EXPECT_EQ(page_->btnAttention().currentTitle(), "已关注");
}

TEST_F(FriendPageScreenTest, APrivateAlbumShowsTheHeaderAndTheNoticeInsteadOfPhotos) {
    signIn("xiaomei_mama");
    const Session tiantian = session("tiantian_mama");
    open(tiantian, "tiantian_mama");
    EXPECT_EQ(page_->header().nikeName().text(), "甜甜");
    EXPECT_EQ(page_->header().gender().imageName(), "female.png");
    // A private album still fills the header, but the locked label replaces the tiles and the
    // photo count is 0.
    EXPECT_TRUE(page_->showsLockedAlbum());
    EXPECT_EQ(page_->lockedLabel().text(), "只有好友才能查看哦");
    EXPECT_EQ(page_->lockedLabel().frame(), (Rect{0, 180, 320, 22}));
    EXPECT_TRUE(screen_.isVisible(page_->lockedLabel()));
    EXPECT_TRUE(tiles().empty());
    EXPECT_TRUE(page_->arrPhotos().empty());
    EXPECT_EQ(page_->header().photoCount().text(), "0");
    EXPECT_TRUE(page_->moreView().isHidden());
    EXPECT_EQ(page_->btnAttention().currentTitle(), "关注");

    // Once the album is opened to everybody, a pull shows the photos.
    serviceSql("UPDATE users SET album_private = 0 WHERE id = ?",
               static_cast<std::int64_t>(std::stoll(tiantian.userid)));
    pullToRefresh();
    EXPECT_FALSE(page_->showsLockedAlbum());
    EXPECT_EQ(tiles().size(), 5u);
    EXPECT_EQ(page_->header().photoCount().text(), "5");
}

TEST_F(FriendPageScreenTest, OnlyAFamilyWithMoreThanAFullPageOffersTheNextPage) {
    signIn("xiaomei_mama");
    const Session doudou = session("doudou_mama");
    // Adding 14 to the family's 6 photos makes exactly 20, one full page, so no more-view; one
    // more photo makes 21 and offers page 2.
    addPhotos(doudou.userid, 14);
    open(doudou, "doudou_mama");
    EXPECT_EQ(tiles().size(), 20u);
    EXPECT_TRUE(page_->moreView().isHidden()) << "exactly 20 photos are one page";

    addPhotos(doudou.userid, 1);
    pullToRefresh();
    EXPECT_EQ(page_->header().photoCount().text(), "21");
    ASSERT_FALSE(page_->moreView().isHidden());
    EXPECT_EQ(page_->pageoffset(), 1);

    loadMore();
    EXPECT_EQ(page_->pageoffset(), 2);
    // After loadMore, arrPhotos holds only the new page's single photo, while the first page's 20
    // tiles stay on screen.
    ASSERT_EQ(page_->arrPhotos().size(), 1u);
    auto grid = tiles();
    ASSERT_EQ(grid.size(), 21u) << "the first page's tiles stay";
    // The 21st tile sits at index 0 of page 2, and the content height grows to fit page 2 with one
    // tile.
    EXPECT_EQ(grid[20]->frame(), photogrid::tileFrame(2, 0));
    EXPECT_EQ(grid[20]->photoindex(), 20);
    EXPECT_EQ(page_->scrollView().contentSize().height, photogrid::contentHeight(2, 1));
    EXPECT_TRUE(page_->moreView().isHidden());

    // A pull starts again from the first page.
    pullToRefresh();
    // A pull resets pageoffset to 1 and drops back to the first page's 20 tiles.
    EXPECT_EQ(page_->pageoffset(), 1);
    EXPECT_EQ(tiles().size(), 20u);
}

TEST_F(FriendPageScreenTest, ATileCountsTheViewAndOpensTheDetailPageOnThisFamilysPhotos) {
    signIn("xiaomei_mama");
    const Session lele = session("lele_baba");
    std::vector<AttentionPhotoDetailRoute> opened;
    app_.screens().add<AttentionPhotoDetailRoute>([&](const AttentionPhotoDetailRoute& route) {
        opened.push_back(route);
        return std::make_shared<testing::MarkerScreen>("AttentionPhotoDetail");
    });
    open(lele, "lele_baba");
    auto grid = tiles();
    ASSERT_EQ(grid.size(), 8u);
    PhotoView& third = *grid[2];
    ASSERT_NE(third.button(), nullptr);
    const std::int64_t photoid = static_cast<std::int64_t>(std::stoll(third.photoid()));
    // The view count is read before the tap so the increment of exactly one can be checked.
    const std::int64_t viewsBefore = serviceNumber("SELECT viewnum FROM photos WHERE id = ?", photoid);

    ASSERT_TRUE(screen_.tap(*third.button()));
    screen_.advance(1);
    EXPECT_EQ(topName(), "AttentionPhotoDetail");
    ASSERT_EQ(opened.size(), 1u);
    const AttentionPhotoDetailRoute& route = opened[0];
    EXPECT_EQ(route.photoid, third.photoid());
    EXPECT_EQ(route.userid, lele.userid);
    // The route carries page 1, this page's photo list, the total of 8 and the OtherUser kind, so
    // the detail page pages through this family's photos.
    EXPECT_EQ(route.pageIndex, 1);
    ASSERT_TRUE(route.listData.has_value());
    EXPECT_EQ(*route.listData, page_->arrPhotos());
    EXPECT_EQ(route.total, 8);
    EXPECT_EQ(route.interfaceFlg, PhotoListKind::OtherUser);
    EXPECT_EQ(serviceNumber("SELECT viewnum FROM photos WHERE id = ?", photoid), viewsBefore + 1);
}

TEST_F(FriendPageScreenTest, FailuresShowTheAlertAndKeepThePage) {
    signIn("tiantian_mama");
    const Session lele = session("lele_baba");
    open(lele, "lele_baba");
    ASSERT_EQ(tiles().size(), 8u);

    // With the service stopped, a failed refresh keeps the header and the tiles, and a failed
    // follow keeps the title and leaves the view interactive.
    service_.stop();
    pullToRefresh();
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    screen_.answerAlert("确定");
    EXPECT_EQ(page_->header().nikeName().text(), "乐乐");
    EXPECT_EQ(page_->header().photoCount().text(), "8");
    EXPECT_EQ(tiles().size(), 8u);

    ASSERT_TRUE(screen_.tap(page_->btnAttention()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    screen_.answerAlert("确定");
    EXPECT_EQ(page_->btnAttention().currentTitle(), "关注");
    EXPECT_TRUE(page_->view()->isUserInteractionEnabled());

    // An unknown account is the service's own message; an expired login leads to a sign-in.
    service_.start();
    // For an account the service does not know, its error text is shown as the alert, and the page
    // draws no tiles.
    page_ = std::make_shared<FriendInfoController>(FriendInfoRoute{"999999", "nobody"});
    show(page_);
    EXPECT_EQ(screen_.alertMessage(), "用户不存在");
    screen_.answerAlert("确定");
    EXPECT_TRUE(tiles().empty());

    open(lele, "lele_baba");
    // The expired sid is set after a successful open, so the next pull is the first request that
    // meets it.
    LoginState().setSid("expired");
    pullToRefresh();
    ASSERT_NE(screen_.alert(), nullptr);
    EXPECT_EQ(screen_.alert()->tag(), static_cast<int>(loginExpiredCode));
    screen_.answerAlert("确定");
    screen_.advance(1);
    EXPECT_EQ(topName(), "Login:changeUser");
}

} // namespace
} // namespace tendril
