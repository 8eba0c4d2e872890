/*
 * Drives the photo detail pages on screen against the local service. The tests cover swiping a
 * 45-photo wall that loads 20-photo list pages at either end, a message photo shown as a single
 * page, a never-uploaded photo that lives only in the album and the store, pages reopened offline
 * from what the store kept, following an owner, and opening the viewer and the editor. Each test
 * first prepares data by publishing photos, storing wall pages or writing album files and records.
 * It then opens a page through the fixture and works it with swipes, taps and alert answers.
 */
#include "DetailFixture.h"

#include "browse/ImageCache.h"
#include "detail/DetailPaging.h"
#include "model/RecordsFromReplies.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ActionSheet.h"
#include "upload/PhotoUpload.h"

#include <cstdio>

namespace tendril::testing {
namespace {

using namespace platform;

// Builds a small 32×24 JPEG whose pixels depend on `shade`, so photos made with different shades
// differ.
std::string smallJpeg(int shade) {
    Image picture(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y,
                             {static_cast<std::uint8_t>(shade), 120, static_cast<std::uint8_t>(x * 8), 255});
    return encodeJpeg(picture, 0.9).value();
}

class PhotoPagesScreenTest : public DetailTest {
protected:
    // Publishes `count` more photos for the signed-in user, shot long before the demo ones.
    void publishPhotos(int count) {
        for (int i = 0; i < count; ++i) {
            char shot[32];
            // The shot times fall on 2020-01-01 at minute `i`, earlier than the demo photos, so in
            // the newest-first wall they come after the demo photos.
            std::snprintf(shot, sizeof shot, "2020-01-01 10:%02d:00", i);
            PhotoDraft draft{"第" + std::to_string(i) + "张", "", shot, 32, 24};
            ASSERT_TRUE(PhotoUpload::send(draft, smallJpeg(i * 7)).succeeded()) << i;
        }
    }

    // Moves the pager to photo `index` and lets it come to rest there, as a swipe from the
    // photo before it does.
    void swipeTo(PhotoDetailViewController& page, int index) {
        // Starting one photo short of the target and dragging 0.6 of a width toward it leaves more
        // than half of the target in view. Going forward to 19, for example, the offset starts at
        // 18·w and the drag carries the pager to 18.6·w, which comes to rest on 19.
        ScrollView& pager = page.scrollView();
        const double width = pager.bounds().width();
        const bool forward = index > page.photoInView();
        pager.setContentOffset({(index + (forward ? -1 : 1)) * width, 0});
        screen_.dragAndRelease(pager, {(forward ? -0.6 : 0.6) * width, 0});
    }
    // Pulls past the last photo shown and lets go.
    void pullPastTheEnd(PhotoDetailViewController& page) {
        ScrollView& pager = page.scrollView();
        // Dragging 100 points toward the end moves the offset past the last page, which is what
        // asks the page for the list page after its content. The second of screen time lets that
        // load finish.
        screen_.dragAndRelease(pager, {-100, 0});
        screen_.advance(1);
    }

    // What the home page does with a page of its wall: every photo into the store.
    void storeWallPage(const Session& owner, int page) {
        // Unlike `photosOf`, no sid or userid is sent. Each item becomes a record tagged with the
        // owner's babyid, the way the home page fills the store.
        const ServiceReply reply = ServiceCall("URL_GETPHOTOLIST")
                                       .field("pageoffset", page)
                                       .field("hitperpage", 20)
                                       .startSynchronous();
        for (const JsonValue& item : reply.reply["searchresult"].items()) {
            PhotoInfo info = records::photoInfoFromListItem(item, owner.babyid);
            database().updatePhotoInfo(info);
        }
    }

    // A photo taken on the phone whose upload failed: its album files and its record.
    PhotoInfo pendingPhoto(const Session& owner, const std::string& name) {
        const auto album = common::localAlbumDirectory();
        EXPECT_TRUE(files::createDirectories(album).ok());
        EXPECT_TRUE(files::writeAtomically(album / name, smallJpeg(40)).ok());
        EXPECT_TRUE(files::writeAtomically(album / ("thumb_" + name), smallJpeg(80)).ok());
        PhotoInfo info;
        // The photo id is the file name, and the thumbnail carries the "thumb_" prefix, so the
        // delete and upload tests can check both album files by name.
        info.photo_id = name;
        info.photo_name = name;
        info.small_photo_name = "thumb_" + name;
        info.babyid = owner.babyid;
        info.userid = owner.userid;
        info.username = owner.username;
        info.desc = "还没上传的照片";
        info.shootplace = "";
        // The shot time lies in 2099, so the photo sorts ahead of every published one.
        info.shoottime = "2099-01-01 10:00:00";
        info.size_width = "32.000000";
        info.size_height = "24.000000";
        info.viewnum = info.likenum = info.blessnum = "0";
        info.source = "1";
        info.uploadflg = "0";
        database().updatePhotoInfo(info);
        return info;
    }
};

TEST_F(PhotoPagesScreenTest, SwipingThroughA45PhotoListLoadsItsPagesAtTheEnds) {
    const Session mama = signIn("xiaomei_mama");
    publishPhotos(35);
    const auto first = photosOf(mama, 1), second = photosOf(mama, 2), third = photosOf(mama, 3);
    // The ten demo photos plus the 35 published ones make 45, which the service lists as pages of
    // 20, 20 and 5.
    ASSERT_EQ(first.size() + second.size() + third.size(), 45u);

    auto page = openMine(mama, first[0], 1, 45);
    ScrollView& pager = page->scrollView();
    const double width = pager.bounds().width();
    EXPECT_EQ(page->photoInView(), 0);
    // Opened from list page 1, only that page is laid out: 20 widths, with photo 19 tagged 10000 +
    // 19.
    EXPECT_DOUBLE_EQ(pager.contentSize().width, 20 * width);
    ASSERT_NE(page->pager().page(19), nullptr);
    EXPECT_EQ(page->pager().page(19)->tag(), 10019);

    swipeTo(*page, 1);
    EXPECT_EQ(page->photoid(), first[1]);
    swipeTo(*page, 19);
    EXPECT_EQ(page->photoid(), first[19]);

    pullPastTheEnd(*page);
    // Pulling past photo 19 appends list page 2. The pager grows to 40 widths and moves to its
    // first photo, 20, at offset 20·w.
    EXPECT_EQ(page->pageIndex(), 2);
    EXPECT_DOUBLE_EQ(pager.contentSize().width, 40 * width);
    EXPECT_EQ(page->photoInView(), 20);
    EXPECT_EQ(page->photoid(), second[0]);
    EXPECT_DOUBLE_EQ(pager.contentOffset().x, 20 * width);

    swipeTo(*page, 39);
    pullPastTheEnd(*page);
    EXPECT_EQ(page->pageIndex(), 3);
    // List page 3 holds only 5 photos, so the width becomes 40 + 5 = 45 pages.
    EXPECT_DOUBLE_EQ(pager.contentSize().width, 45 * width);
    EXPECT_EQ(page->photoid(), third[0]);

    // The end of the list: nothing more to load.
    swipeTo(*page, 44);
    EXPECT_EQ(page->photoid(), third[4]);
    pullPastTheEnd(*page);
    // A partly filled last page ends the list, so this pull loads nothing and leaves the index,
    // the view and the width unchanged.
    EXPECT_EQ(page->pageIndex(), 3);
    EXPECT_EQ(page->photoInView(), 44);
    EXPECT_DOUBLE_EQ(pager.contentSize().width, 45 * width);

    // Only the photo in view and its neighbours hold their pictures.
    EXPECT_FALSE(page->pager().hasPicture(20));
}

TEST_F(PhotoPagesScreenTest, SwipingBackIntoAPageNotYetLoadedLoadsIt) {
    const Session mama = signIn("xiaomei_mama");
    publishPhotos(35);
    const auto second = photosOf(mama, 2), third = photosOf(mama, 3);
    // The home page stored the pages it showed before the photo was opened.
    for (int wallPage = 1; wallPage <= 3; ++wallPage) storeWallPage(mama, wallPage);

    // Photo 2 of list page 3 has global index (3−1)·20 + 2 = 42. Pages before list page 3 are not
    // built, so page 39 is still missing.
    auto page = openMine(mama, third[2], 3, 45);
    ScrollView& pager = page->scrollView();
    const double width = pager.bounds().width();
    EXPECT_EQ(page->photoInView(), 42);
    EXPECT_DOUBLE_EQ(pager.contentOffset().x, 42 * width);
    EXPECT_EQ(page->pager().page(39), nullptr);

    swipeTo(*page, 40);
    // Index 39 belongs to list page 2 (`listPageOf(39)` is 2), so arriving there loads that page
    // and builds its first photo at index 20.
    swipeTo(*page, 39);
    EXPECT_EQ(page->pageIndex(), 2);
    EXPECT_EQ(page->photoInView(), 39);
    EXPECT_EQ(page->photoid(), second[19]);
    ASSERT_NE(page->pager().page(20), nullptr);
    EXPECT_EQ(page->pager().page(20)->photoid(), second[0]);
}

TEST_F(PhotoPagesScreenTest, AMessagesPhotoIsASinglePageWithoutLoadMore) {
    const Session doudou = signIn("doudou_mama");
    signIn("xiaomei_mama");
    // The route carries no userid or page, only the photo and the message kind.
    AttentionPhotoDetailRoute route;
    route.photoid = photosOf(doudou).at(0);
    route.interfaceFlg = PhotoListKind::Message;
    auto page = push(std::make_shared<AttentionPhotoDetailViewController>(route));
    EXPECT_EQ(page->pageIndex(), 1);
    EXPECT_EQ(page->photoInView(), 0);
    EXPECT_EQ(page->photoid(), route.photoid);
    // A message photo is exactly one page wide, and the load-more view is never attached.
    EXPECT_DOUBLE_EQ(page->scrollView().contentSize().width, page->scrollView().bounds().width());
    EXPECT_EQ(page->moreView().superview(), nullptr);
    // Stored under the message flag, so it opens again without network.
    auto stored = database().selectAttenPhotoInfo(route.photoid);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->dataflg, "2");
    EXPECT_EQ(page->navigationItem().title(), "豆豆");
}

TEST_F(PhotoPagesScreenTest, ANeverUploadedPhotoGoesWithItsTwoAlbumFiles) {
    const Session mama = signIn("xiaomei_mama");
    const PhotoInfo pending = pendingPhoto(mama, "IMG_0000-PENDING.JPG");
    // `pendingPhoto` wrote the record just before, so the page finds it in the store.
    auto page = openMine(mama, *pending.photo_id);
    ASSERT_EQ(page->photoid(), *pending.photo_id);
    EXPECT_NE(screen_.viewWithText("没有上传的照片有可能丢失，请上传备份"), nullptr);
    // A photo that was never uploaded offers upload instead of like.
    EXPECT_TRUE(page->toolBar().toolLikeButton().isHidden());
    EXPECT_FALSE(page->toolBar().toolUploadButton().isHidden());
    EXPECT_TRUE(page->pager().hasPicture(page->photoInView()));

    ASSERT_TRUE(screen_.tap(page->toolBar().btnDelete()));
    screen_.advance(0.5);
    ASSERT_NE(screen_.actionSheet(), nullptr);
    EXPECT_EQ(screen_.alertTitle(), "真舍得删宝宝照片呀？");
    // Confirming in the action sheet removes both album files and the record before the result
    // alert shows.
    ASSERT_TRUE(screen_.answerAlert("删除"));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "删除成功");
    const auto album = common::localAlbumDirectory();
    EXPECT_FALSE(files::exists(album / "IMG_0000-PENDING.JPG"));
    EXPECT_FALSE(files::exists(album / "thumb_IMG_0000-PENDING.JPG"));
    EXPECT_FALSE(database().selectPhotoInfo(pending.photo_id).has_value());
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    // Dismissing the result alert closes the page and marks the app's own wall for refresh.
    EXPECT_EQ(navigation_->topViewController(), opener_.get());
    EXPECT_EQ(app_.isMyRefresh(), "YES");
}

TEST_F(PhotoPagesScreenTest, APendingPhotoIsSentAgainFromItsPage) {
    const Session mama = signIn("xiaomei_mama");
    const PhotoInfo pending = pendingPhoto(mama, "IMG_0001-PENDING.JPG");
    auto page = openMine(mama, *pending.photo_id);
    ASSERT_TRUE(screen_.tap(page->toolBar().toolUploadButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "照片上传成功");
    // After a successful upload, the local record and the thumbnail are removed.
    EXPECT_FALSE(database().selectPhotoInfo(pending.photo_id).has_value());
    EXPECT_FALSE(files::exists(common::localAlbumDirectory() / "thumb_IMG_0001-PENDING.JPG"));
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    EXPECT_EQ(navigation_->topViewController(), opener_.get());
    // The service has it now.
    const auto photos = photosOf(mama);
    ASSERT_FALSE(photos.empty());
    // The ten demo photos plus this one.
    EXPECT_EQ(photos.size(), 11u);
}

TEST_F(PhotoPagesScreenTest, APageSeenOnceOpensWithoutNetwork) {
    const Session mama = signIn("xiaomei_mama");
    const std::string photo = photosOf(mama).at(0);
    auto page = openMine(mama, photo);
    ASSERT_FALSE(listed(*page).empty());
    auto* blessing = row(*page, 0, 0);
    // Tapping the blessing opens its replies, so the online list ends up with the blessing and its
    // one reply.
    ASSERT_TRUE(screen_.tap(*blessing));
    const auto online = listed(*page);
    ASSERT_EQ(online.size(), 2u) << "the seeded blessing has one reply";
    const std::string description = page->facts().photoDescrip().text();
    closeTop();

    setenv("TENDRIL_OFFLINE", "1", 1);
    // Both switches are needed: the variable marks the app offline, and the stopped service cannot
    // answer anyway.
    service_.stop();
    page = openMine(mama, photo);
    EXPECT_EQ(page->photoid(), photo);
    EXPECT_EQ(page->facts().photoDescrip().text(), description);
    EXPECT_EQ(page->ownerBar().username().currentTitle(), "xiaomei_mama");
    EXPECT_TRUE(page->pager().hasPicture(page->photoInView()));
    // Reopened from the store, the blessing shows collapsed at first, and the tap brings back the
    // same two rows as online.
    ASSERT_EQ(listed(*page).size(), 1u);
    blessing = row(*page, 0, 0);
    ASSERT_TRUE(screen_.tap(*blessing));
    EXPECT_EQ(listed(*page), online);
    // Offline, blessing does nothing.
    ASSERT_TRUE(screen_.tap(page->toolBar().btnPhotoBless()));
    // Offline, tapping bless opens no input bar.
    EXPECT_EQ(page->blessSendedView(), nullptr);
}

TEST_F(PhotoPagesScreenTest, AFollowedFeedsPhotoOpensWithoutNetworkOnTheOtherPage) {
    const Session mama = signIn("xiaomei_mama");
    // doudou_mama is signed in last, so she views xiaomei_mama's photo as a photo from the
    // followed feed.
    signIn("doudou_mama");
    const std::string photo = photosOf(mama).at(0);
    auto page = openTheirs(mama, photo, PhotoListKind::MainList);
    ASSERT_EQ(page->photoid(), photo);
    const auto online = listed(*page);
    ASSERT_FALSE(online.empty());
    closeTop();

    setenv("TENDRIL_OFFLINE", "1", 1);
    service_.stop();
    page = openTheirs(mama, photo, PhotoListKind::MainList);
    EXPECT_EQ(page->photoid(), photo);
    EXPECT_EQ(page->navigationItem().title(), "小美");
    EXPECT_EQ(listed(*page), online);
}

TEST_F(PhotoPagesScreenTest, TheOtherPageFollowsTheOwnerAndShowsTheAgeBadge) {
    const Session lele = signIn("lele_baba");
    const Session mama = signIn("xiaomei_mama");
    // The viewer is doudou_mama, signed in last, looking at lele_baba's photo.
    signIn("doudou_mama");
    auto page = openTheirs(lele, photosOf(lele).at(0));
    auto* follow = page->followButton();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->currentTitle(), "关注");
    EXPECT_TRUE(follow->isEnabled());
    EXPECT_EQ(page->navigationItem().title(), "乐乐");
    auto* badge = page->pager().page(0)->viewWithTag(PhotoPager::badgeTag);
    ASSERT_NE(badge, nullptr);
    // The badge sits 5 points above the bottom of the picture.
    EXPECT_DOUBLE_EQ(badge->frame().maxY(),
                     page->pager().page(0)->viewWithTag(PhotoPager::pictureTag)->frame().maxY() - 5);

    ASSERT_TRUE(screen_.tap(*follow));
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alertMessage(), "关注成功");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(follow->currentTitle(), "已关注");
    EXPECT_FALSE(follow->isEnabled());
    // The delete button is hidden on another person's photo.
    EXPECT_TRUE(page->toolBar().btnDelete().isHidden());
    closeTop();

    page = openTheirs(mama, photosOf(mama).at(0));
    EXPECT_EQ(page->followButton()->currentTitle(), "已关注");
}

TEST_F(PhotoPagesScreenTest, ThePhotoOpensTheViewerAndTheEditor) {
    const Session mama = signIn("xiaomei_mama");
    auto page = openMine(mama, photosOf(mama).at(0));
    ASSERT_TRUE(screen_.tap(*page->pager().page(page->photoInView())));
    EXPECT_NE(screen_.viewWithClass("PhotoViewer"), nullptr);
    // The viewer marker is removed so it does not cover the edit button tapped next.
    screen_.viewWithClass("PhotoViewer")->removeFromSuperview();

    auto* edit = page->navigationItem().rightBarButtonItem()->customView().get();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(screen_.tap(*edit));
    screen_.advance(0.5);
    EXPECT_NE(screen_.viewWithClass("DescribeEdit"), nullptr);
}

} // namespace
} // namespace tendril::testing
