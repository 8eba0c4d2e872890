/*
 * Drives the signed-in user's home page. It has a baby header with counters and a wall of photos,
 * shown either as a timeline of day groups or as a grid, paged 20 at a time. The fixture opens the
 * screen in a navigation controller and lets its pictures finish. Helpers pick out timeline tiles,
 * grid tiles and day blocks, and pull down to refresh or drag up at the bottom to load more.
 * Expected numbers come from the shared timeline and grid layout functions, the service's database
 * and the local store. The tests also cover reopening offline, failures, expired logins, the
 * notice banner and both picture pickers.
 */
#include "SignedInScreenTest.h"

#include "TendrilService.h"
#include "browse/AsyncImageView.h"
#include "browse/PhotoGridLayout.h"
#include "browse/PhotoView.h"
#include "browse/screens/MyInfoViewController.h"
#include "browse/screens/TimelineLayout.h"
#include "calendar/CommonCalendar.h"
#include "messages/TipView.h"
#include "model/Database.h"
#include "platform/device/ImagePickerController.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "shared/routes/DetailRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "shared/routes/UploadRoutes.h"
#include "support/TempFolder.h"

#include <algorithm>

namespace tendril {
namespace {

using namespace platform;

class HomePageTest : public testing::SignedInScreenTest {
protected:
    void open() {
        home_ = std::make_shared<MyInfoViewController>();
        screen_.show(std::make_shared<NavigationController>(home_));
        // Half a second lets the first load and its animations run before the pictures are
        // finished.
        screen_.advance(0.5);
        finishPictures();
    }
    // The photo tiles of the timeline (the header's avatar is an AsyncImageView too).
    std::vector<AsyncImageView*> timelineTiles() {
        std::vector<AsyncImageView*> tiles;
        // Only tiles with photo info count as photo tiles; the header's avatar has none.
        for (auto* tile : screen_.all<AsyncImageView>(&home_->scrollView()))
            if (tile->photoInfo()) tiles.push_back(tile);
        return tiles;
    }
    void scrollTo(View& tile) {
        // The tile's rect is converted into scroll view coordinates so scrollRectToVisible can
        // bring it on screen. settle then lets the scroll end before any tap.
        home_->scrollView().scrollRectToVisible(tile.convertRectTo(tile.bounds(), &home_->scrollView()),
                                                false);
        screen_.settle();
    }
    // Tiles within a screen below the visible part keep their pictures.
    bool nearTop(View& tile) { return tile.convertRectTo(tile.bounds(), &home_->scrollView()).y() < 700; }
    std::vector<PhotoView*> gridTiles() { return screen_.all<PhotoView>(&home_->scrollView()); }
    // The wall's day groups and "today" block, top to bottom.
    std::vector<View*> dayViews() {
        std::vector<View*> views;
        // Day groups and the today block share timelineTag. They are sorted by y, so the tests do
        // not depend on subview order.
        for (auto& child : home_->scrollView().subviews())
            if (child->tag() == MyInfoViewController::timelineTag) views.push_back(child.get());
        std::sort(views.begin(), views.end(),
                  [](View* a, View* b) { return a->frame().y() < b->frame().y(); });
        return views;
    }
    // today gives the date part only. nowText calls getDateString without a format and is used for
    // shooting times and the age text.
    std::string today() { return common::getDateString(Date::now(), "yyyy-MM-dd"); }
    std::string nowText() { return common::getDateString(Date::now()); }
    void pullToRefresh() {
        // A downward drag of 70 triggers pull to refresh.
        screen_.dragAndRelease(home_->scrollView(), {0, 70});
        screen_.advance(0.5);
        finishPictures();
    }
    void loadMore() {
        auto& wall = home_->scrollView();
        // Scrolling to the last screen and dragging up 40 triggers loading the next page.
        wall.setContentOffset({0, wall.contentSize().height - wall.bounds().height()});
        screen_.dragAndRelease(wall, {0, -40});
        screen_.advance(0.5);
        finishPictures();
    }

    std::shared_ptr<MyInfoViewController> home_;
};

TEST_F(HomePageTest, TheHeaderShowsTheDemoBabyAndItsCounters) {
    signIn("xiaomei_mama");
    open();
    BabyHeader& header = home_->header();
    EXPECT_EQ(header.nikeName().text(), "小美");
    EXPECT_EQ(header.gender().imageName(), "female.png");
    const double nameWidth = TextMetrics::measure("小美", header.nikeName().font()).width;
    // The gender icon sits right after the name, at x 115 plus the measured name width.
    EXPECT_EQ(header.gender().frame(), (Rect{115 + nameWidth, 8, 20, 20}));
    ASSERT_TRUE(home_->babyInfo());
    const std::string birthday = home_->babyInfo()->birthday.value_or("");
    EXPECT_EQ(birthday.size(), 10u);
    // The age text is computed from the 10-character birthday and the current time.
    EXPECT_EQ(header.age().text(), common::babyAgeCountBirthDate(birthday, nowText()));
    EXPECT_NE(header.age().text().find("大了"), std::string::npos) << header.age().text();
    EXPECT_EQ(header.photoCount().text(), "10");
    // Blessings are counted on the service side, top-level ones only (parent IS NULL), across all
    // of the user's photos.
    const auto blessings = serviceNumber("SELECT COUNT(*) FROM blessings s JOIN photos p ON p.id = s.photoid "
                                         "WHERE p.userid = ? AND s.parent IS NULL",
                                         useridOf("xiaomei_mama"));
    EXPECT_EQ(header.blessCount().text(), std::to_string(blessings));
    EXPECT_TRUE(header.headImage().image()) << "the avatar came through the image cache";
    // The first load stored everything new and said so.
    auto tip = TipView::currTipView();
    EXPECT_EQ(tip->messageLabel()->text(), "您更新了10张新照片");
}

TEST_F(HomePageTest, TheTimelineGroupsPhotosByDayUnderTheTodayBlock) {
    signIn("xiaomei_mama");
    open();
    EXPECT_EQ(home_->displayflg(), 0);
    auto days = dayViews();
    ASSERT_FALSE(days.empty());
    // No photo was shot today: the first block invites to take one.
    EXPECT_EQ(days.front()->frame(), (Rect{0, 120, 320, 110}));
    EXPECT_NE(screen_.button("今天还没记录宝宝成长喔~ 点我拍个照吧", days.front()), nullptr);
    int counted = 0;
    double y = 230;
    for (std::size_t g = 1; g < days.size(); ++g) {
        EXPECT_EQ(days[g]->frame().y(), y);
        const auto tiles = screen_.all<AsyncImageView>(days[g]);
        counted += static_cast<int>(tiles.size());
        EXPECT_NE(screen_.viewWithText("共" + std::to_string(tiles.size()) + "张", days[g]), nullptr);
        // Inside a group, tiles take timeline::itemFrame by position. The next group starts
        // groupAdvance(count) lower, and the content ends 10 below the last group.
        for (std::size_t j = 0; j < tiles.size(); ++j) EXPECT_EQ(tiles[j]->frame(), timeline::itemFrame(j));
        y += timeline::groupAdvance(tiles.size());
    }
    EXPECT_EQ(counted, 10);
    EXPECT_EQ(home_->scrollView().contentSize().height, y + 10);
    for (auto* tile : timelineTiles()) {
        if (nearTop(*tile)) {
            EXPECT_TRUE(tile->image()) << tile->tag();
        }
    }

    // A photo shot today takes the place of the invitation, behind the take-photo tile.
    addPhotos("xiaomei_mama", 1, nowText());
    // Refreshing picks up the photo shot now.
    pullToRefresh();
    days = dayViews();
    ASSERT_FALSE(days.empty());
    // With a photo shot today, the invitation button is gone and the first block becomes that
    // day's group at y 120.
    EXPECT_EQ(screen_.button("今天还没记录宝宝成长喔~ 点我拍个照吧"), nullptr);
    EXPECT_EQ(days.front()->frame().y(), 120);
    EXPECT_NE(screen_.viewWithText(today(), days.front()), nullptr);
    EXPECT_NE(screen_.viewWithText("共1张", days.front()), nullptr);
    bool takePhotoFirst = false;
    // The take-photo button with dc.png must hold the first item slot, ahead of today's photo.
    for (auto* button : screen_.all<Button>(days.front()))
        takePhotoFirst = takePhotoFirst || (button->currentImageName() == "dc.png" &&
                                            button->frame() == timeline::itemFrame(0));
    EXPECT_TRUE(takePhotoFirst);
    // The header count follows the refresh: 10 + 1.
    EXPECT_EQ(home_->header().photoCount().text(), "11");
}

TEST_F(HomePageTest, TheLayoutButtonSwitchesToTheGridAndBack) {
    signIn("xiaomei_mama");
    open();
    // The layout button switches displayflg to 1, the grid, and changes its own background image.
    ASSERT_TRUE(screen_.tap(home_->layoutButton()));
    finishPictures();
    EXPECT_EQ(home_->displayflg(), 1);
    EXPECT_EQ(home_->layoutButton().backgroundImageNameForState(ControlState::Normal), "btni1.png");
    EXPECT_TRUE(dayViews().empty());
    auto tiles = gridTiles();
    ASSERT_EQ(tiles.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        auto* tile = tiles[static_cast<std::size_t>(i)];
        EXPECT_EQ(tile->frame(), photogrid::tileFrame(1, i));
        EXPECT_EQ(tile->tag(), MyInfoViewController::gridTileTag);
        EXPECT_EQ(tile->photoindex(), i);
        // Each grid tile shows the photo's age relative to the baby's birthday, derived from the
        // photo's shooting time.
        EXPECT_EQ(tile->difftime(),
                  common::dateTransformBirthDate(
                      home_->babyInfo()->birthday.value_or(""),
                      home_->arrPhotos()[static_cast<std::size_t>(i)].shoottime.value_or("")));
        EXPECT_TRUE(tile->button()->currentImage()) << i;
    }
    // Grid rows hold 4 tiles, 79 apart. 10 tiles take 3 rows: 79 * 3 + 145 = 382.
    EXPECT_EQ(home_->scrollView().contentSize().height, 79 * 3 + 145);

    ASSERT_TRUE(screen_.tap(home_->layoutButton()));
    EXPECT_EQ(home_->displayflg(), 0);
    EXPECT_EQ(home_->layoutButton().backgroundImageNameForState(ControlState::Normal), "btni2.png");
    EXPECT_TRUE(gridTiles().empty());
    EXPECT_EQ(timelineTiles().size(), 10u);
}

TEST_F(HomePageTest, LoadMoreAppendsThePageAndTheTotalEndsIt) {
    addPhotos("xiaomei_mama", 25, "2001-01-01 10:00:00"); // 35 photos: two pages
    signIn("xiaomei_mama");
    open();
    ASSERT_TRUE(screen_.tap(home_->layoutButton()));
    finishPictures();
    EXPECT_EQ(gridTiles().size(), 20u);
    EXPECT_EQ(home_->total(), 35);
    EXPECT_FALSE(home_->moreView().isHidden());
    // 20 tiles fill 5 rows: 79 * 5 + 145 = 540.
    EXPECT_EQ(home_->scrollView().contentSize().height, 540);

    loadMore();
    EXPECT_EQ(home_->pageoffset(), 2);
    auto tiles = gridTiles();
    ASSERT_EQ(tiles.size(), 35u);
    // Tile 20 opens row 5 (20 / 4), at y 124 + 5 * 79 = 519 and x 4.
    EXPECT_EQ(tiles[20]->frame(), (Rect{4, 519, 75, 75}));
    EXPECT_EQ(tiles[20]->photoindex(), 20);
    EXPECT_EQ(tiles[34]->photoindex(), 34);
    // 5 rows come from page 1 and 4 from page 2's 15 tiles.
    EXPECT_EQ(home_->scrollView().contentSize().height, 79 * (4 + 5) + 145);
    EXPECT_TRUE(home_->moreView().isHidden()) << "35 photos fit into two pages";

    // Switching the layout on page 2 starts again from page 1.
    ASSERT_TRUE(screen_.tap(home_->layoutButton()));
    finishPictures();
    // Switching layout reloads from page 1, so only 20 timeline tiles remain.
    EXPECT_EQ(home_->pageoffset(), 1);
    EXPECT_EQ(timelineTiles().size(), 20u);
}

TEST_F(HomePageTest, PullingDownReloadsFromTheFirstPage) {
    signIn("xiaomei_mama");
    open();
    EXPECT_EQ(timelineTiles().size(), 10u);
    // Two new photos raise the count to 12, and the tip reports only the 2 new ones.
    addPhotos("xiaomei_mama", 2, "2002-02-02 10:00:00");
    pullToRefresh();
    EXPECT_EQ(home_->pageoffset(), 1);
    EXPECT_EQ(timelineTiles().size(), 12u);
    EXPECT_EQ(home_->header().photoCount().text(), "12");
    EXPECT_EQ(TipView::currTipView()->messageLabel()->text(), "您更新了2张新照片");
    // The refresh control stops loading once the answer has arrived.
    EXPECT_FALSE(home_->refreshView().isLoading());
}

TEST_F(HomePageTest, AFailingServiceKeepsTheWallAndTheStore) {
    signIn("xiaomei_mama");
    open();
    ASSERT_EQ(timelineTiles().size(), 10u);
    service_.stop();
    pullToRefresh();
    EXPECT_FALSE(screen_.alertMessage().empty());
    EXPECT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(timelineTiles().size(), 10u);
    EXPECT_EQ(home_->header().nikeName().text(), "小美");
    Database store(app_.storeStack());
    // The store still holds the first page's ten photos for this baby.
    EXPECT_EQ(store.selectPhotoInfoList(1, std::nullopt, home_->babyInfo()->babyid).size(), 10u);

    // A refused answer keeps them too.
    service_.start();
    // An unknown session id makes the service refuse the request. The alert then carries
    // loginExpiredCode as its tag, and the tiles stay.
    LoginState().setSid("not-a-session");
    pullToRefresh();
    EXPECT_EQ(screen_.alert() ? screen_.alert()->tag() : 0, loginExpiredCode);
    EXPECT_EQ(timelineTiles().size(), 10u);
    EXPECT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    EXPECT_NE(screen_.viewWithClass("Login:changeUser"), nullptr) << "an expired login leads back to sign-in";
}

TEST_F(HomePageTest, OfflineTheReturningUserSeesTheLastPageFromTheStore) {
    signIn("xiaomei_mama");
    open();
    const std::string age = home_->header().age().text();
    const auto photos = home_->arrPhotos();
    ASSERT_EQ(photos.size(), 10u);

    // Reopening offline with the service stopped must show no alert. The header, age and photo
    // list must equal the online ones, read from the store.
    setenv("TENDRIL_OFFLINE", "1", 1);
    service_.stop();
    open();
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(home_->header().nikeName().text(), "小美");
    EXPECT_EQ(home_->header().age().text(), age);
    EXPECT_EQ(home_->header().photoCount().text(), "10");
    EXPECT_EQ(home_->arrPhotos(), photos);
    EXPECT_EQ(timelineTiles().size(), 10u);
    for (auto* tile : timelineTiles()) {
        if (nearTop(*tile)) {
            EXPECT_TRUE(tile->image()) << "pictures come from the file cache";
        }
    }
}

TEST_F(HomePageTest, TappingAPhotoCountsTheViewAndOpensItsDetailPage) {
    std::optional<MyPhotoDetailRoute> opened;
    app_.screens().add<MyPhotoDetailRoute>([&](const MyPhotoDetailRoute& route) {
        opened = route;
        return std::make_shared<testing::MarkerScreen>("MyPhotoDetail");
    });
    signIn("xiaomei_mama");
    open();
    // The second photo is found by id rather than by position. Its tile is expected to carry tag
    // 1, its index in the list.
    const PhotoInfo& second = home_->arrPhotos()[1];
    const auto views = serviceNumber("SELECT viewnum FROM photos WHERE id = ?",
                                     static_cast<std::int64_t>(std::stoll(*second.photo_id)));
    AsyncImageView* tile = nullptr;
    for (auto* candidate : timelineTiles())
        if (candidate->photoInfo()->photo_id == second.photo_id) tile = candidate;
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->tag(), 1);
    // Scrolling first puts the tile on screen before the tap.
    scrollTo(*tile);
    ASSERT_TRUE(screen_.tap(*tile));
    screen_.advance(0.5);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->photoid, *second.photo_id);
    EXPECT_EQ(opened->userid, *LoginState().userid());
    EXPECT_EQ(opened->pageIndex, 1);
    ASSERT_TRUE(opened->listData);
    EXPECT_EQ(opened->listData->size(), 10u);
    EXPECT_EQ(opened->total, 10);
    // The route from the home page carries uploadflg 1 and the main list kind, along with page 1
    // and its ten photos.
    EXPECT_EQ(opened->uploadflg, "1");
    EXPECT_EQ(opened->interfaceFlg, PhotoListKind::MainList);
    EXPECT_NE(screen_.viewWithClass("MyPhotoDetail"), nullptr);
    EXPECT_EQ(serviceNumber("SELECT viewnum FROM photos WHERE id = ?",
                            static_cast<std::int64_t>(std::stoll(*second.photo_id))),
              views + 1);
}

TEST_F(HomePageTest, TheBarButtonsOpenTheFollowListAndTheGridOpensDetailsByPage) {
    // markRoute lets viewWithClass find the follow list screen once it opens.
    app_.markRoute<FansRoute>("Fans");
    std::optional<MyPhotoDetailRoute> opened;
    app_.screens().add<MyPhotoDetailRoute>([&](const MyPhotoDetailRoute& route) {
        opened = route;
        return std::make_shared<testing::MarkerScreen>("MyPhotoDetail");
    });
    // 15 added photos plus the 10 seeded ones give 25, so page 2 holds 5.
    addPhotos("xiaomei_mama", 15, "2001-01-01 10:00:00");
    signIn("xiaomei_mama");
    open();
    ASSERT_TRUE(screen_.tap(home_->layoutButton()));
    loadMore();
    auto tiles = gridTiles();
    ASSERT_EQ(tiles.size(), 25u);
    scrollTo(*tiles[22]);
    // Tile 22 is on page 2. The route therefore gets page 2 and only that page's 5 photos, with
    // the total of 25.
    ASSERT_TRUE(screen_.tap(*tiles[22]->button()));
    screen_.advance(0.5);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->pageIndex, 2);
    EXPECT_EQ(opened->photoid, tiles[22]->photoid());
    ASSERT_TRUE(opened->listData);
    EXPECT_EQ(opened->listData->size(), 5u);
    EXPECT_EQ(opened->total, 25);

    auto* navigation = home_->navigationController();
    // Back on the home page, the right bar button with btni3.png opens the follow list.
    navigation->popToRootViewController(false);
    screen_.advance(0.5);
    auto* relative = dynamic_cast<Button*>(home_->navigationItem().rightBarButtonItem()->customView().get());
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->backgroundImageNameForState(ControlState::Normal), "btni3.png");
    ASSERT_TRUE(screen_.tap(*relative));
    screen_.advance(0.5);
    EXPECT_NE(screen_.viewWithClass("Fans"), nullptr);
}

TEST_F(HomePageTest, TheNoticeBannerSitsAboveTheWallUntilClosed) {
    // The banner is set on the service with 100, the height the test expects for the web view.
    service::setNoticeBanner(service_.context(), "<p>Tendril 新版本上线啦</p>", 100);
    signIn("xiaomei_mama");
    open();
    // The banner arrives asynchronously. Up to 50 rounds of finishing pictures give it time to
    // appear.
    for (int i = 0; i < 50 && !home_->webView(); ++i) finishPictures();
    ASSERT_NE(home_->webView(), nullptr);
    EXPECT_EQ(home_->webView()->frame(), (Rect{0, 0, 320, 100}));
    // The wall moves down by the banner's height and shrinks to 368 - 100 = 268.
    EXPECT_EQ(home_->scrollView().frame(), (Rect{0, 100, 320, 268}));
    Button* close = nullptr;
    for (auto* button : screen_.all<Button>(home_->view()))
        if (button->backgroundImageNameForState(ControlState::Normal) == "btn_close.png") close = button;
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->frame(), (Rect{290, 10, 25, 25}));
    ASSERT_TRUE(screen_.tap(*close));
    EXPECT_EQ(home_->webView(), nullptr);
    // Closing removes the web view and gives the wall back its full 368.
    EXPECT_EQ(home_->scrollView().frame(), (Rect{0, 0, 320, 368}));
}

// A picture in the photo library stand-in, for the pickers.
class PictureLibrary {
public:
    // Writes one 1600 x 1200 JPEG into a temporary folder and points TENDRIL_PICTURES at it. The
    // destructor unsets the variable when the library goes out of scope.
    PictureLibrary() {
        Image picture(1600, 1200);
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 1600; ++x)
                picture.setPixel(x, y, {200, static_cast<std::uint8_t>(y % 256), 80, 255});
        std::filesystem::create_directories(folder_.path());
        const auto jpeg = encodeJpeg(picture, 0.9).value();
        std::FILE* file = std::fopen((folder_.path() / "IMG_0001.JPG").c_str(), "wb");
        std::fwrite(jpeg.data(), 1, jpeg.size(), file);
        std::fclose(file);
        setenv("TENDRIL_PICTURES", folder_.path().c_str(), 1);
    }
    ~PictureLibrary() { unsetenv("TENDRIL_PICTURES"); }

private:
    testing::TempFolder folder_;
};

ImagePickerController* presentedPicker(MyInfoViewController& home) {
    // Returns null when the modal controller is not an ImagePickerController or there is none.
    return dynamic_cast<ImagePickerController*>(home.modalViewController());
}

TEST_F(HomePageTest, ChangingTheAvatarUploadsItAndShowsItAtOnce) {
    PictureLibrary library;
    signIn("xiaomei_mama");
    open();
    const std::string before = home_->babyInfo()->photourl.value_or("");
    // Tapping the avatar offers an action sheet with three choices, and the test picks the second.
    ASSERT_TRUE(screen_.tap(home_->header().headImage()));
    screen_.advance(0.5);
    auto* sheet = screen_.actionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "更换头像");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"拍照", "相册", "取消"}));
    ASSERT_TRUE(screen_.answerAlert("相册"));
    screen_.advance(0.5);
    auto* picker = presentedPicker(*home_);
    ASSERT_NE(picker, nullptr);
    // The avatar picker allows editing, so choosing a picture is followed by useCrop.
    EXPECT_TRUE(picker->allowsEditing());
    ASSERT_EQ(picker->assets().size(), 1u);
    picker->choose(0);
    screen_.advance(0.5);
    picker->useCrop();
    screen_.advance(0.5);
    EXPECT_EQ(home_->modalViewController(), nullptr);
    auto shown = home_->header().headImage().image();
    ASSERT_TRUE(shown);
    // The cropped avatar is shown at once, 180 wide, before any refresh.
    EXPECT_DOUBLE_EQ(shown->width(), 180);
    // A refresh fetches the baby info again, and its photourl must differ from the one before the
    // upload.
    pullToRefresh();
    EXPECT_NE(home_->babyInfo()->photourl.value_or(""), before) << "the service keeps the new avatar";
}

TEST_F(HomePageTest, ATakenPictureGoesToTheEffectsScreenScaledWithItsShootingTime) {
    PictureLibrary library;
    std::optional<RenderRoute> opened;
    app_.screens().add<RenderRoute>([&](const RenderRoute& route) {
        opened = route;
        return std::make_shared<testing::MarkerScreen>("Render");
    });
    signIn("xiaomei_mama");
    open();
    // With no photo shot today, the invitation button is on the timeline and opens the new-photo
    // picker.
    Button* invite = screen_.button("今天还没记录宝宝成长喔~ 点我拍个照吧");
    ASSERT_NE(invite, nullptr);
    ASSERT_TRUE(screen_.tap(*invite));
    screen_.advance(0.5);
    auto* picker = presentedPicker(*home_);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->view()->tag(), MyInfoViewController::newPhotoPickerTag);
    // This picker does not allow editing, so choosing a picture goes straight to the render route.
    EXPECT_FALSE(picker->allowsEditing());
    picker->choose(0);
    screen_.advance(0.5);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->image);
    EXPECT_DOUBLE_EQ(opened->image->width(), 854); // 853.33 on a canvas of whole pixels
    // The 1600 x 1200 picture is scaled to height 640, keeping its 4:3 ratio.
    EXPECT_DOUBLE_EQ(opened->image->height(), 640);
    // The library file has no EXIF: the shooting time is the file's date, in the date text form.
    ASSERT_EQ(opened->shootDate.size(), 19u);
    EXPECT_EQ(opened->shootDate[4], '-');
    EXPECT_EQ(opened->shootDate[7], '-');
    EXPECT_NE(screen_.viewWithClass("Render"), nullptr);
}

} // namespace
} // namespace tendril
