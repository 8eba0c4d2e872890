/*
 * Checks tile views on a real screen: AsyncImageView, PhotoView and the residency pass that drops
 * and restores pictures by scroll position. Tiles start loads on workers, show a placeholder and
 * spinner, and take the shaped picture when the main loop delivers it. Loads go through the disk
 * cache and the shared memory cache. The fixture clears the shared memory cache on both sides of
 * each test, so no picture carries over between tests. Tests attach tiles with add and wait on the
 * main loop until a tile's load ends.
 */
#include "browse/AsyncImageView.h"
#include "browse/AvatarButton.h"
#include "browse/CacheHome.h"
#include "browse/ImageCache.h"
#include "browse/MyUIButton.h"
#include "browse/PhotoView.h"
#include "browse/PictureMemoryCache.h"
#include "browse/TileResidency.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using namespace platform;
namespace files = platform::files;

// Tiles on a plain screen in a window, pictures served by a loopback server.
class TileViewsTest : public testing::CacheHome {
protected:
    TileViewsTest() {
        // Clears pictures from earlier tests, so every load here really downloads and request
        // counts start at zero.
        PictureMemoryCache::shared().clear();
        servePicture("/wide.jpg", jpegOf(160, 120));
        server_.start();
        screen_.show(root_);
    }
    ~TileViewsTest() override { PictureMemoryCache::shared().clear(); }

    template <class Tile> std::shared_ptr<Tile> add(std::shared_ptr<Tile> tile) {
        root_->view()->addSubview(tile);
        // Settling after attaching lets the tile lay out and start any load it begins on joining a
        // window.
        screen_.settle();
        return tile;
    }
    // Runs the main loop until the tile's load is over (the worker answers there).
    template <class Tile> void waitFor(const Tile& tile) {
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return !tile.isLoading(); }, RunLoopMode::Default, 10));
        screen_.settle();
    }

    ScreenTester screen_;
    std::shared_ptr<ViewController> root_ = std::make_shared<ViewController>();
};

TEST_F(TileViewsTest, AsyncImageViewShowsAPlaceholderBySizeThenThePictureCutToCoverIt) {
    auto avatar = add(std::make_shared<AsyncImageView>(Rect{0, 0, 100, 100}));
    auto large = add(std::make_shared<AsyncImageView>(Rect{0, 100, 101, 80}));
    // A 100 × 100 tile gets the small head placeholder and a 101 × 80 tile the large one.
    EXPECT_EQ(avatar->imageView()->imageName(), "head_s.png");
    EXPECT_EQ(large->imageView()->imageName(), "head_l.png");

    large->loadImage(server_.url("/wide.jpg"));
    EXPECT_NE(large->viewWithTag(AsyncImageView::spinnerTag), nullptr);
    waitFor(*large);
    EXPECT_EQ(large->viewWithTag(AsyncImageView::spinnerTag), nullptr);
    ASSERT_TRUE(large->image());
    EXPECT_EQ(large->imageView()->image(), large->image());
    // The 160 × 120 download is shaped to the tile's 101 × 80 points.
    EXPECT_DOUBLE_EQ(large->image()->width(), 101);
    EXPECT_DOUBLE_EQ(large->image()->height(), 80);
    EXPECT_TRUE(files::exists(common::imageCacheDirectory() / "wide.jpg"));
}

TEST_F(TileViewsTest, AsyncImageViewKeepsItsPlaceholderWhenNothingUsableComes) {
    server_.route("GET", "/broken.jpg", [](const testing::RecordedRequest&, httplib::Response& reply) {
        reply.set_content("not a picture", "image/jpeg");
    });
    auto tile = add(std::make_shared<AsyncImageView>(Rect{0, 0, 64, 64}));
    tile->setDefaultImage("photo_default.png");
    for (const std::string& reference : {server_.url("/missing.jpg"), server_.url("/broken.jpg")}) {
        tile->loadImage(reference);
        waitFor(*tile);
        EXPECT_EQ(tile->image(), nullptr) << reference;
        EXPECT_EQ(tile->imageView()->imageName(), "photo_default.png") << reference;
        EXPECT_EQ(tile->viewWithTag(AsyncImageView::spinnerTag), nullptr) << reference;
    }
    const std::size_t requests = server_.requests().size();
    // A blank reference starts no load and sends no request.
    tile->loadImage(" ");
    EXPECT_FALSE(tile->isLoading());
    EXPECT_EQ(tile->viewWithTag(AsyncImageView::spinnerTag), nullptr);
    EXPECT_EQ(server_.requests().size(), requests);
}

TEST_F(TileViewsTest, APendingPhotoComesFromTheLocalAlbumAndOnlyTheLatestLoadShows) {
    ASSERT_TRUE(files::createDirectories(common::localAlbumDirectory()));
    ASSERT_TRUE(files::writeAtomically(common::localAlbumDirectory() / "thumb_IMG_1.JPG", jpegOf(30, 30)));
    PhotoInfo pending;
    // Upload flag "0" marks the photo as pending, so its picture is read from the local album
    // instead of the server.
    pending.uploadflg = "0";
    auto tile = add(std::make_shared<AsyncImageView>(Rect{0, 0, 64, 64}));
    tile->setPhotoInfo(pending);
    tile->loadImage("thumb_IMG_1.JPG");
    waitFor(*tile);
    ASSERT_TRUE(tile->image());
    EXPECT_TRUE(server_.requests().empty());

    // A chosen avatar shown at once wins over a load still under way.
    auto header = add(std::make_shared<AsyncImageView>(Rect{0, 0, 80, 80}));
    header->loadImage(server_.url("/wide.jpg"));
    const ImageRef chosen = makeImage(180, 180);
    // Showing a chosen picture while a download is under way must not be undone when that download
    // finishes.
    header->showPicture(chosen);
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return requestsFor("/wide.jpg") == 1; }, RunLoopMode::Default, 10));
    // Waits for the request and then for the workers to go idle, so the late load has finished
    // before the check below.
    WorkerPool::shared().waitIdle();
    screen_.settle();
    EXPECT_EQ(header->image(), chosen);
}

TEST_F(TileViewsTest, TheFeedBadgeShowsTheAgeAtTheBottom) {
    auto tile = add(std::make_shared<AsyncImageView>(Rect{5, 5, 100, 133}));
    AttenPhotoInfo record;
    record.diffdate = "1岁2个月";
    tile->setAttenPhotoInfo(record);
    auto* text = dynamic_cast<Label*>(screen_.viewWithText("1岁2个月", tile.get()));
    ASSERT_NE(text, nullptr);
    // The badge is a 20-point strip along the bottom of the 133-point-tall tile: 133 − 20 = 113.
    EXPECT_EQ(text->frame(), (Rect{0, 113, 100, 20}));
    EXPECT_DOUBLE_EQ(text->font().size, 13);
    EXPECT_EQ(text->textAlignment(), TextAlignment::Center);
    bool badge = false;
    for (auto* image : screen_.all<ImageView>(tile.get()))
        badge = badge || (image->imageName() == "zpzz2.png" && image->frame() == Rect{0, 113, 100, 20});
    EXPECT_TRUE(badge);
}

TEST_F(TileViewsTest, APhotoViewWithoutAPictureShowsThePlaceholderOnADisabledButton) {
    auto tile = std::make_shared<PhotoView>(Rect{4, 124, 75, 75});
    tile->setPhotoid("42");
    add(tile);
    ASSERT_NE(tile->button(), nullptr);
    EXPECT_FALSE(tile->button()->isEnabled());
    // Without an address the button shows the placeholder, is disabled, fills the whole 75-point
    // tile, and starts no load.
    EXPECT_EQ(tile->button()->currentImageName(), PhotoView::placeholder);
    EXPECT_EQ(tile->button()->frame(), (Rect{0, 0, 75, 75}));
    EXPECT_EQ(tile->spinner(), nullptr);
    EXPECT_FALSE(tile->isLoading());
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(TileViewsTest, APhotoViewLoadsItsPictureCarriesItsPhotoAndShowsTheAge) {
    auto tile = std::make_shared<PhotoView>(Rect{4, 124, 75, 75});
    tile->setUserid("7");
    tile->setPhotoid("42");
    tile->setUploadflg("1");
    tile->setPhotoindex(25);
    tile->setPhotoUrl(server_.url("/wide.jpg"));
    tile->setDifftime("2岁3个月5天"); // 11 GB 18030 bytes
    MyUIButton* clicked = nullptr;
    tile->onPhotoClick = [&](MyUIButton& button) { clicked = &button; };
    add(tile);
    ASSERT_NE(tile->spinner(), nullptr);
    EXPECT_TRUE(tile->spinner()->isAnimating());
    // The button is inset 3 points on each side: 75 − 6 = 69.
    EXPECT_EQ(tile->button()->frame(), (Rect{3, 3, 69, 69}));
    // The age badge appears only once the picture has arrived.
    EXPECT_EQ(tile->badge(), nullptr);
    waitFor(*tile);

    EXPECT_EQ(tile->spinner(), nullptr);
    ASSERT_TRUE(tile->button()->currentImage());
    EXPECT_DOUBLE_EQ(tile->button()->currentImage()->width(), 69);
    ASSERT_NE(tile->badge(), nullptr);
    // A 15-point strip at the bottom of the 69-point button: 69 − 15 = 54.
    EXPECT_EQ(tile->badge()->frame(), (Rect{0, 54, 69, 15}));
    auto* age = dynamic_cast<Label*>(screen_.viewWithText("2岁3个月5天", tile.get()));
    ASSERT_NE(age, nullptr);
    EXPECT_DOUBLE_EQ(age->font().size, 11);

    // Tapping passes back the button, which carries the user, photo and upload flag, with the
    // photo index as its tag.
    ASSERT_TRUE(screen_.tap(*tile->button()));
    ASSERT_EQ(clicked, tile->button());
    EXPECT_EQ(clicked->userid(), "7");
    EXPECT_EQ(clicked->photoid(), "42");
    EXPECT_EQ(clicked->uploadflg(), "1");
    EXPECT_EQ(clicked->tag(), 25);
}

TEST(PhotoViewBadgeTest, LongAgesGetTheSmallerFont) {
    struct Case {
        const char* difftime;
        double size;
    };
    // Up to 11 GB 18030 bytes keeps size 11 and 12 or more drop to 10. For example, "12岁3个月5天" is
    // 12 bytes, and ASCII text counts one byte per letter.
    for (const Case& c : {Case{"83天", 11}, Case{"2岁3个月5天", 11}, Case{"12岁3个月5天", 10},
                          Case{"abcdefghijk", 11}, Case{"abcdefghijkl", 10}})
        EXPECT_DOUBLE_EQ(PhotoView::badgeFontSize(c.difftime), c.size) << c.difftime;
}

TEST_F(TileViewsTest, FarTilesLetTheirPicturesGoAndGetThemBackWhenNear) {
    auto wall = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
    wall->setContentSize({320, 4000});
    add(wall);
    auto near = std::make_shared<AsyncImageView>(Rect{20, 500, 64, 64});
    auto far = std::make_shared<AsyncImageView>(Rect{20, 3000, 64, 64});
    auto grid = std::make_shared<PhotoView>(Rect{100, 3000, 75, 75});
    grid->setPhotoid("1");
    grid->setPhotoUrl(server_.url("/wide.jpg"));
    // The grouped tile sits at 2900 + 100 = 3000 in the wall, so its position is counted through
    // its parent.
    auto group = std::make_shared<View>(Rect{0, 2900, 320, 200}); // a timeline day group
    auto grouped = std::make_shared<AsyncImageView>(Rect{20, 100, 64, 64});
    group->addSubview(grouped);
    for (const auto& view : std::vector<std::shared_ptr<View>>{near, far, grid, group})
        wall->addSubview(view);
    screen_.settle();
    for (auto* tile : {near.get(), far.get(), grouped.get()}) tile->loadImage(server_.url("/wide.jpg"));
    for (auto* tile : {near.get(), far.get(), grouped.get()}) waitFor(*tile);
    waitFor(*grid);
    ASSERT_TRUE(far->image() && grouped->image() && grid->button()->currentImage());

    // With the wall at offset 0 showing 0 to 400, a tile at 500 lies within one screen below and
    // keeps its picture. Tiles at 3000 let theirs go and show their placeholders.
    TileResidency::update(*wall);
    EXPECT_TRUE(near->image()); // within one screen below the visible part
    EXPECT_EQ(far->image(), nullptr);
    EXPECT_EQ(far->imageView()->imageName(), "head_s.png");
    EXPECT_EQ(grouped->image(), nullptr);
    EXPECT_EQ(grid->button()->currentImage(), nullptr);
    EXPECT_EQ(grid->button()->currentImageName(), PhotoView::placeholder);

    // Back in view, the pictures come from the memory cache without another download.
    const std::size_t downloads = requestsFor("/wide.jpg");
    // Now 2800 to 3200 is visible, so the far tiles come back.
    wall->setContentOffset({0, 2800});
    TileResidency::update(*wall);
    screen_.settle();
    EXPECT_TRUE(far->image());
    EXPECT_TRUE(grouped->image());
    EXPECT_TRUE(grid->button()->currentImage());
    // The restored pictures came from the memory cache, so no further request reached the server.
    EXPECT_EQ(requestsFor("/wide.jpg"), downloads);
}

TEST(CarryingButtonsTest, RemoveAllSubviewsEmptiesTheButton) {
    auto photo = std::make_shared<MyUIButton>(Rect{0, 0, 50, 20});
    photo->setTitle("name");
    photo->addSubview(std::make_shared<View>(Rect{0, 0, 5, 5}));
    photo->removeAllSubviews();
    EXPECT_TRUE(photo->subviews().empty());
    auto avatar = std::make_shared<AvatarButton>(Rect{0, 0, 33, 33});
    avatar->setBlessid("9");
    // Removing subviews clears only the view hierarchy; the carried blessid stays.
    avatar->removeAllSubviews();
    EXPECT_TRUE(avatar->subviews().empty());
    EXPECT_EQ(avatar->blessid(), "9");
}

} // namespace
} // namespace tendril
