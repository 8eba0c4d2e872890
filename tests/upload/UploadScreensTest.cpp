/*
 * Tests the upload screens end to end against a local service: picking a picture from a temporary
 * photo folder, the effects screen, and the describe screen that publishes, edits or keeps a photo
 * pending. Each test builds its own fixture, which signs in on the service and points the picture
 * and album folders at a fresh temporary folder. Screens are pushed onto a navigation stack shown
 * by the screen tester. Tests then drive taps, typing and alerts, advancing the tester's clock
 * between steps. Results are checked on the screens, on the service's photo list, in the local
 * database's pending records and in the album folder.
 */
#include "upload/screens/DescribeViewController.h"
#include "upload/screens/RenderViewController.h"
#include "upload/screens/ShareViewController.h"

#include "browse/ImageCache.h"
#include "calendar/DateText.h"
#include "messages/TDActivityIndicator.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/device/ImagePickerController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ExifBlock.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TestPictures.h"
#include "platform/net/UrlLoader.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LocalService.h"
#include "support/LoopbackServer.h"
#include "support/ScreenTestApp.h"
#include "support/TempFolder.h"
#include "upload/Effects.h"
#include "upload/ImageUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tendril {
namespace {

using namespace platform;
namespace files = platform::files;

// The alert message a failed upload shows; it is compared exactly, so it must match the describe
// screen's text character for character.
constexpr const char* uploadFailedText = "上传失败，信号不太好\n建议您在Wi-Fi环境中上传";

// A picture whose every pixel differs, so turns, scales and effects show.
Image gradient(int width, int height) {
    // Red grows with x and green with y, so a turn or a flip moves known colours to known places.
    // For a width of 1000, red runs from 0 at x = 0 to 254 at x = 999, never reaching 255; blue
    // and alpha stay fixed.
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           {static_cast<std::uint8_t>(x * 255 / width),
                            static_cast<std::uint8_t>(y * 255 / height), 150, 255});
    return image;
}

// Colour channels may differ by up to `tolerance` to absorb JPEG and scaling loss, but alpha must
// match exactly.
bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && a.a == b.a;
}

// With `times` zero or less the loop never runs and the result is empty; the length tests use it
// to build inputs of an exact character count.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The photo tab, the effects and the describe screen against the real local service,
// signed in as a demo parent, with a photo library folder of the test's own.
class UploadScreensTest : public ::testing::Test {
protected:
    // The offline switch is cleared so calls reach the local service. The two variables route the
    // picker's library and the saved album into this test's own temporary folder. Sign-in runs
    // last because it needs the service and app members, which are built before the constructor
    // body.
    UploadScreensTest() {
        unsetenv("TENDRIL_OFFLINE");
        setenv("TENDRIL_PICTURES", pictures_.path().c_str(), 1);
        setenv("TENDRIL_ALBUM", (pictures_.path() / "saved").c_str(), 1);
        signIn();
    }
    // Only the two folder variables are cleared; `TENDRIL_OFFLINE` stays unset for the next test.
    ~UploadScreensTest() override {
        unsetenv("TENDRIL_PICTURES");
        unsetenv("TENDRIL_ALBUM");
    }

    void signIn() {
        // A synchronous login call. The returned session, user and baby ids are stored in the
        // shared login state, which every later service call and screen reads.
        ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                 .field("registflg", "1")
                                 .field("username", "xiaomei_mama")
                                 .field("password", "tendril123")
                                 .startSynchronous();
        // ASSERT inside a void helper only returns from `signIn`; the constructor carries on even
        // if the login failed.
        ASSERT_TRUE(reply.succeeded()) << reply.failureMessage();
        LoginState login;
        login.setSid(reply.reply["sid"].text());
        login.setUserid(reply.reply["userid"].text());
        login.setBabyid(reply.reply["babyid"].text());
        login.setUsername("xiaomei_mama");
        login.setPhoto(reply.reply["photo"].text());
    }

    // The first page of the parent's wall on the service.
    std::vector<JsonValue> servicePhotos() {
        // Reads only the first page, up to 20 items. The count checks in the tests compare two
        // such pages.
        ServiceReply reply = ServiceCall("URL_GETPHOTOLIST")
                                 .field("userid", LoginState().userid())
                                 .field("pageoffset", 1)
                                 .field("hitperpage", 20)
                                 .startSynchronous();
        // EXPECT rather than ASSERT, because this helper returns a value; on failure the reply's
        // item list is still read.
        EXPECT_TRUE(reply.succeeded()) << reply.failureMessage();
        std::vector<JsonValue> photos;
        // Copies each item so the result outlives the reply it came from.
        for (const JsonValue& item : reply.reply["searchresult"].items()) photos.push_back(item);
        return photos;
    }

    // Reads the first page of the local photo list with no filters and keeps the records whose
    // upload flag is "0", which the tests treat as not yet on the service.
    std::vector<PhotoInfo> pendingRecords() {
        std::vector<PhotoInfo> pending;
        for (PhotoInfo& info : database_.selectPhotoInfoList(1, std::nullopt, std::nullopt))
            if (info.uploadflg == "0") pending.push_back(info);
        return pending;
    }

    // Returns an empty list when the album folder was never created. The names are sorted so tests
    // can compare them with an ordered vector.
    std::vector<std::string> albumFiles() const {
        std::vector<std::string> names;
        if (files::exists(common::localAlbumDirectory()))
            for (const auto& entry : std::filesystem::directory_iterator(common::localAlbumDirectory()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void addPicture(const std::string& name, const std::string& bytes) {
        // Written atomically, so the picker never lists a half-written file.
        ASSERT_TRUE(files::writeAtomically(pictures_.path() / name, bytes));
    }

    // A navigation stack holding `screen`, on the window.
    std::shared_ptr<NavigationController> showInStack(std::shared_ptr<ViewController> screen) {
        // The stack takes ownership of `screen` as its root.
        auto stack = std::make_shared<NavigationController>(std::move(screen));
        // Replaces whatever the window showed before.
        screen_.show(stack);
        // Advancing half a second lets the work queued by showing the stack run before the test
        // inspects it.
        screen_.advance(0.5);
        return stack;
    }

    // The effects screen for `picture`, then "保存": the describe screen on top.
    std::shared_ptr<DescribeViewController> describe(const ImageRef& picture, const std::string& shootDate,
                                                     int effect = 0) {
        // The effects screen is given the picture and a shoot date directly, as the share screen
        // would after a pick.
        auto render = std::make_shared<RenderViewController>(picture);
        render->setShootDate(shootDate);
        // Kept in `stack_` so the returned describe screen stays alive for the rest of the test.
        stack_ = showInStack(render);
        // Effect 0 is the plain picture and is already selected, so no tap is needed.
        if (effect != 0) {
            EXPECT_TRUE(screen_.tap(render->effectButton(effect)));
        }
        EXPECT_TRUE(screen_.tap(*screen_.button("保存")));
        screen_.advance(0.6);
        // Null when "保存" did not push a describe screen; callers check the result before using it.
        return std::dynamic_pointer_cast<DescribeViewController>(stack_->viewControllers().back());
    }

    void typeInto(View& input, const std::string& text) {
        // The tap focuses the field, and the short advance lets it become first responder before
        // the text is sent.
        ASSERT_TRUE(screen_.tap(input));
        screen_.advance(0.3);
        ASSERT_TRUE(screen_.type(text));
    }

    // Members are built in declaration order: the app needs the service's base address, and the
    // database needs the app's store stack. Reordering them would build either one from an
    // unconstructed member.
    platform::BundleScope bundle_;
    testing::LocalService service_;
    testing::ScreenTestApp app_{service_.base()};
    testing::TempFolder pictures_;
    // The database is opened on the app's store stack, so the records it reads are the ones the
    // screens write.
    Database database_{app_.storeStack()};
    ScreenTester screen_;
    // Set by each test to the stack on screen, so the stack outlives the calls that drive it.
    std::shared_ptr<NavigationController> stack_;
};

TEST_F(UploadScreensTest, ThePickedPicturesOrientationAndDateReachTheDescribeScreen) {
    // Stored sideways (left half red, right half blue) with EXIF orientation 6, as a phone
    // held upright writes it: shown upright, the red half is on top.
    Image stored(600, 400);
    // Columns 0 to 299 are red and 300 to 599 are blue. After the orientation-6 turn the picture
    // is 400 wide and 600 high, and the red half becomes rows 0 to 299.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            stored.setPixel(x, y, x < 300 ? Rgba{220, 30, 30, 255} : Rgba{30, 30, 220, 255});
    // The EXIF date uses colons throughout; the screens are expected to turn it into "2013-08-15
    // 09:30:00".
    addPicture("baby.jpg", testing::withExif(encodeJpeg(stored, 0.95).value(), 6, "2013:08:15 09:30:00"));

    auto share = std::make_shared<ShareViewController>();
    stack_ = showInStack(share);
    // The album card opens the picker on the photo library, which lists only this test's folder,
    // hence exactly one asset.
    ASSERT_TRUE(screen_.tap(*screen_.viewWithTag(ShareViewController::albumTag)));
    screen_.advance(0.5);
    auto* picker = dynamic_cast<ImagePickerController*>(share->modalViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerSource::PhotoLibrary);
    ASSERT_EQ(picker->assets().size(), 1u);
    picker->choose(0);
    screen_.advance(0.8);

    // Choosing closes the picker and pushes the effects screen, carrying the date read from EXIF.
    auto* render = dynamic_cast<RenderViewController*>(stack_->topViewController());
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(share->modalViewController(), nullptr);
    EXPECT_EQ(render->shootDate(), "2013-08-15 09:30:00");
    ASSERT_TRUE(screen_.tap(*screen_.button("保存")));
    screen_.advance(0.6);

    auto* describe = dynamic_cast<DescribeViewController*>(stack_->topViewController());
    ASSERT_NE(describe, nullptr);
    // The describe screen receives the turned pixels with orientation Up. A picture merely tagged
    // with its orientation would still report 600 by 400.
    const ImageRef& shown = describe->imageview().image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->orientation(), ImageOrientation::Up);
    EXPECT_EQ(shown->pixelWidth(), 400);
    EXPECT_EQ(shown->pixelHeight(), 600);
    // Rows 100 and 500 lie well inside the red and blue halves. A tolerance of 12 covers JPEG loss
    // at the colour edge.
    EXPECT_TRUE(near(shown->pixelAt(200, 100), {220, 30, 30, 255}, 12));
    EXPECT_TRUE(near(shown->pixelAt(200, 500), {30, 30, 220, 255}, 12));
    // The frame keeps the 2:3 aspect of a 400 by 600 picture: 90 / 135 = 400 / 600.
    EXPECT_EQ(describe->imageview().frame(), (Rect{10, 10, 90, 135}));
    EXPECT_EQ(describe->shootDate(), "2013-08-15 09:30:00");
    // The date button shows the day only, formatted in Chinese, while the full time stays in
    // `shootDate()`.
    EXPECT_EQ(describe->btnShootDate().currentTitle(), "2013年08月15日");
    // With a date known, the prompt asking for one stays hidden; the last test checks the opposite
    // case.
    EXPECT_FALSE(
        screen_.isVisible(*describe->borderView().viewWithTag(DescribeViewController::datePromptTag)));
}

TEST_F(UploadScreensTest, TheCameraCardSaysThereIsNoCameraAndOpensTheLibrary) {
    auto share = std::make_shared<ShareViewController>();
    stack_ = showInStack(share);
    ASSERT_TRUE(screen_.tap(*screen_.viewWithTag(ShareViewController::cameraTag)));
    screen_.advance(0.3);
    // The test device has no camera, so the camera card falls back to an alert. Confirming it
    // opens the library picker instead.
    EXPECT_EQ(screen_.alertMessage(), "这台设备没有相机\n请从相册中选择照片");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    auto* picker = dynamic_cast<ImagePickerController*>(share->modalViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerSource::PhotoLibrary);
    // Cancelling dismisses the picker without pushing anything.
    ASSERT_TRUE(screen_.tap(*screen_.button("取消")));
    screen_.advance(0.5);
    EXPECT_EQ(share->modalViewController(), nullptr);
}

TEST_F(UploadScreensTest, PicturesThatCannotBeOpenedGetAClearAlertAndThePickerStays) {
    // Starts with a JPEG start-of-image marker, so it looks like a picture, but the bytes after it
    // cannot be decoded.
    addPicture("damaged.jpg", std::string("\xFF\xD8\xFF", 3) + "not a picture at all");
    // A header claiming 20,000 × 20,000 pixels: refused before any pixel memory is taken.
    std::string huge = encodeJpeg(gradient(8, 8), 0.5).value();
    // Finds the baseline start-of-frame marker (0xFF 0xC0). After it come a two-byte length and a
    // precision byte, so height sits at i+5..6 and width at i+7..8. The bound `i + 9 < size` keeps
    // i+8 in range.
    for (std::size_t i = 2; i + 9 < huge.size(); ++i)
        if (static_cast<unsigned char>(huge[i]) == 0xFF && static_cast<unsigned char>(huge[i + 1]) == 0xC0) {
            // Big-endian halves of 20000: 20000 >> 8 = 78 and 20000 & 0xFF = 32, and 78 × 256 + 32
            // = 20000.
            huge[i + 5] = huge[i + 7] = static_cast<char>(20000 >> 8);
            huge[i + 6] = huge[i + 8] = static_cast<char>(20000 & 0xFF);
            break;
        }
    addPicture("huge.jpg", huge);

    auto share = std::make_shared<ShareViewController>();
    stack_ = showInStack(share);
    ASSERT_TRUE(screen_.tap(*screen_.viewWithTag(ShareViewController::albumTag)));
    screen_.advance(0.5);
    auto* picker = dynamic_cast<ImagePickerController*>(share->modalViewController());
    ASSERT_NE(picker, nullptr);
    // The loop checks every asset, in whatever order the picker lists them. Each pick must raise
    // the alert that fits its file and leave the picker presented.
    for (std::size_t i = 0; i < picker->assets().size(); ++i) {
        const bool isHuge = picker->assets()[i].path.filename() == "huge.jpg";
        picker->choose(i);
        screen_.advance(0.3);
        EXPECT_EQ(screen_.alertMessage(), isHuge ? "这张照片太大了，无法打开\n请换一张照片"
                                                 : "无法打开这张照片\n它可能已损坏，或者不是图片");
        ASSERT_TRUE(screen_.answerAlert("确定"));
        screen_.advance(0.3);
        EXPECT_EQ(share->modalViewController(), picker);
    }
    // Neither picture pushed the effects screen; only the share screen stays on the stack.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
}

TEST_F(UploadScreensTest, EachEffectShowsItsPixelsAndTheDescribeScreenGetsTheChoiceAtFullSize) {
    // At 1000 by 700, the picture is shown through a 640-wide preview, checked below, while saving
    // uses the full size.
    const ImageRef picture = makeImage(gradient(1000, 700));
    auto render = std::make_shared<RenderViewController>(picture);
    stack_ = showInStack(render);
    const EffectEditor& editor = *render->editor();
    EXPECT_EQ(editor.preview()->pixelWidth(), 640);
    EXPECT_TRUE(screen_.isVisible(render->imageScrollView()));
    // With effect 0 the zoomable scroll view shows the picture and the plain image view is hidden.
    // Any other effect swaps the two.
    EXPECT_FALSE(screen_.isVisible(render->imageView()));

    auto* strip = dynamic_cast<ScrollView*>(screen_.viewWithTag(RenderViewController::stripTag));
    ASSERT_NE(strip, nullptr);
    // Tag 0 is the plain picture and is tested after the loop. Tags 1 to `effectCount - 1` each
    // apply one effect to the preview.
    for (int tag = 1; tag < effectCount; ++tag) {
        // The last button lies past the right edge until the strip is scrolled.
        if (tag == 4) screen_.dragAndRelease(*strip, {-80, 0});
        ASSERT_TRUE(screen_.tap(render->effectButton(tag))) << tag;
        const ImageRef& shown = render->imageView().image();
        ASSERT_TRUE(shown) << tag;
        // The expected pixels come from the same render call on the preview, so the test checks
        // wiring, not the effect maths.
        const ImageRef expected = renderEffect(editor.preview(), tag);
        ASSERT_TRUE(expected) << "no overlay picture for tag " << tag;
        EXPECT_TRUE(testing::samePixels(*shown, *expected)) << tag;
        EXPECT_TRUE(screen_.isVisible(render->imageView()));
        EXPECT_FALSE(screen_.isVisible(render->imageScrollView()));
        // Exactly one thumbnail, the tapped one, has the highlight border; all the others go back
        // to white.
        for (int other = 0; other < effectCount; ++other)
            EXPECT_EQ(
                render->effectButton(other).viewWithTag(RenderViewController::thumbnailTag)->borderColor(),
                other == tag ? Color::rgb(228, 104, 99) : Color::white());
    }
    // The strip's thumbnails were rendered off the main thread and came back.
    screen_.advance(1);
    for (int tag = 1; tag < effectCount; ++tag) {
        auto* thumbnail = dynamic_cast<ImageView*>(
            render->effectButton(tag).viewWithTag(RenderViewController::thumbnailTag));
        ASSERT_TRUE(thumbnail && thumbnail->image());
        // Scale 2.0 shows the thumbnails were rendered for a double-density screen.
        EXPECT_FLOAT_EQ(thumbnail->image()->scale(), 2.0f);
    }
    // Scrolls the strip back so button 0, which the earlier drag moved left, can be tapped.
    screen_.dragAndRelease(*strip, {80, 0});
    ASSERT_TRUE(screen_.tap(render->effectButton(0)));
    EXPECT_TRUE(screen_.isVisible(render->imageScrollView()));

    // Frame 2, then frame 3, then a quarter turn of the result: the describe screen gets
    // the full-size picture with only the third frame, turned.
    ASSERT_TRUE(screen_.tap(render->effectButton(2)));
    ASSERT_TRUE(screen_.tap(render->effectButton(3)));
    ASSERT_TRUE(screen_.tap(*screen_.viewWithTag(RenderViewController::rotateTag)));
    ASSERT_TRUE(screen_.tap(*screen_.button("保存")));
    screen_.advance(0.6);
    auto* describe = dynamic_cast<DescribeViewController*>(stack_->topViewController());
    ASSERT_NE(describe, nullptr);
    // The expected picture applies a single mark to the full-size original and then turns it 90
    // degrees. Frame 2 must not remain under frame 3, and the 640-wide preview must not be what is
    // saved.
    const ImageRef expected = ImageUtil::imageRotated(*ImageUtil::setMark(*picture, "gorgeous.png"), 90);
    ASSERT_TRUE(describe->imageview().image());
    EXPECT_TRUE(testing::samePixels(*describe->imageview().image(), *expected));
}

TEST_F(UploadScreensTest, PublishingSendsEveryFieldAndThePhotoReachesTheServiceAndTheCache) {
    // Counted before publishing, so the test can show that exactly one photo was added.
    const std::size_t before = servicePhotos().size();
    const ImageRef picture = makeImage(gradient(800, 600));
    // Effect 1 is chosen before saving, so the uploaded picture must match that effect's render.
    auto describe = this->describe(picture, "2012-05-03 14:20:00", 1);
    ASSERT_TRUE(describe);
    typeInto(describe->senddesc(), "宝宝第一次走路");
    // The counter shows the characters left out of 140: the description has 7 characters, and 140
    // - 7 = 133.
    EXPECT_EQ(describe->labelWords().text(), "133");
    typeInto(describe->takeplace(), "北京");
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertTitle(), "完成");
    EXPECT_EQ(screen_.alertMessage(), "照片上传成功");
    // The app's refresh flag is set to "YES" so the wall reloads; the failed-upload test expects
    // the same.
    EXPECT_EQ(app_.isMyRefresh(), "YES");

    const auto photos = servicePhotos();
    ASSERT_EQ(photos.size(), before + 1);
    const JsonValue* published = nullptr;
    // When several items share the description, the last match is kept.
    for (const JsonValue& item : photos)
        if (item["desc"].textOr("") == "宝宝第一次走路") published = &item;
    ASSERT_NE(published, nullptr);
    EXPECT_EQ((*published)["shootplace"].textOr(""), "北京");
    EXPECT_EQ((*published)["shootdatefull"].textOr(""), "2012-05-03 14:20:00");
    // Width and height sent are those of the 800 by 600 source picture.
    EXPECT_EQ((*published)["photoswidth"].intValue(), 800);
    EXPECT_EQ((*published)["photosheight"].intValue(), 600);
    // The picture sent is the enhanced one, and the wall finds it in the cache, no download.
    const std::string url = (*published)["bigphotourl"].textOr("");
    // The published big-photo URL must already map to a file in the local cache, so the wall needs
    // no download for it.
    auto cached = common::cacheFilePath(url);
    ASSERT_TRUE(cached && files::exists(*cached)) << url;
    auto onService = downloadUrl(url);
    ASSERT_TRUE(onService.ok());
    auto decoded = decodeImage(onService.value());
    ASSERT_TRUE(decoded.ok());
    const Image expected = *renderEffect(picture, 1);
    // Only the centre pixel is compared, with a tolerance of 8, because the service holds a JPEG
    // of the enhanced picture.
    EXPECT_TRUE(near(decoded.value().pixelAt(400, 300), expected.pixelAt(400, 300), 8));
    EXPECT_TRUE(pendingRecords().empty());
    // A successful upload leaves no pending record and no album copy.
    EXPECT_TRUE(albumFiles().empty());

    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    // Dismissing the success alert pops back to the stack's root.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
}

TEST_F(UploadScreensTest, TheBusyIndicatorIsOnScreenWhileTheUploadRuns) {
    // While the request waits for its answer, the main thread, blocked in the upload, is
    // asked what the window shows.
    std::optional<std::string> shownText;
    std::optional<bool> touchesTaken;
    testing::LoopbackServer slow;
    // The handler runs on the loopback server's thread. It posts a check to the main run loop and
    // then holds the reply for 300 ms. The check can only run if the upload keeps the main loop
    // turning while it waits.
    slow.route("POST", "/upload", [&](const testing::RecordedRequest&, httplib::Response& reply) {
        // Captures by reference. The test must not return before the post runs, which the tap's
        // synchronous upload ensures.
        RunLoop::main().post([&] {
            auto indicator = TDActivityIndicator::existingIndicator();
            // Reads the message only if an indicator exists, is on a window and has a sub-message
            // label. Otherwise `shownText` stays empty and the check below fails.
            if (indicator && indicator->window() && indicator->subMessageLabel())
                shownText = indicator->subMessageLabel()->text();
            touchesTaken = screen_.window().isUserInteractionEnabled();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Code 0 with a message: the describe screen shows that message in an alert, and the test
        // reads it back below.
        reply.set_content(R"({"code":0,"message":"稍后再试"})", "application/json");
    });
    slow.start();
    // Redirects only the photo-upload key to the slow server; other calls still reach the local
    // service.
    Bundle::main().setString("URL_LSSUEPHOTO", slow.url("/upload"));

    auto describe = this->describe(makeImage(gradient(320, 240)), "2012-05-03 14:20:00");
    typeInto(describe->senddesc(), "慢慢传");
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    // Both values were set inside the tap, while the request was in flight. By the time the tap
    // returns, the indicator is gone and touches are allowed again.
    EXPECT_EQ(shownText, "正在上传");
    EXPECT_EQ(touchesTaken, false); // no second "完成" while the first one runs
    EXPECT_EQ(TDActivityIndicator::existingIndicator(), nullptr);
    EXPECT_TRUE(screen_.window().isUserInteractionEnabled());
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alertMessage(), "稍后再试");
    slow.stop();
}

TEST_F(UploadScreensTest, AFailedUploadLeavesAPendingPhotoThatALaterSendPublishes) {
    // With the service stopped, the upload fails and the photo must be kept locally.
    service_.stop();
    auto describe = this->describe(makeImage(gradient(640, 480)), "2012-06-01 08:00:00");
    typeInto(describe->senddesc(), "没有网络的时候");
    typeInto(describe->takeplace(), "家里");
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    screen_.advance(0.5);
    // The failure alert has no title, only the failed-upload message.
    EXPECT_EQ(screen_.alertTitle(), "");
    EXPECT_EQ(screen_.alertMessage(), uploadFailedText);
    EXPECT_EQ(app_.isMyRefresh(), "YES");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);

    auto pending = pendingRecords();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.front().desc, "没有网络的时候");
    EXPECT_EQ(pending.front().shootplace, "家里");
    EXPECT_EQ(pending.front().shoottime, "2012-06-01 08:00:00");
    // `albumFiles()` is sorted, so this comparison holds only while the big photo's name sorts
    // before the small one's.
    EXPECT_EQ(albumFiles(),
              (std::vector<std::string>{*pending.front().photo_name, *pending.front().small_photo_name}));
    // The wall's tile reads it from the album.
    EXPECT_TRUE(common::getNSDataFromUrl(*pending.front().photo_name));

    // Later, with the service back, the detail page's "edit" opens it and publishes it again.
    service_.start();
    // An edit screen built from the pending record fills its fields from it and loads the 640-wide
    // album picture.
    auto edit = std::make_shared<DescribeViewController>(pending.front());
    stack_ = showInStack(edit);
    EXPECT_EQ(edit->senddesc().text(), "没有网络的时候");
    EXPECT_EQ(edit->takeplace().text(), "家里");
    ASSERT_TRUE(edit->imageview().image());
    EXPECT_EQ(edit->imageview().image()->pixelWidth(), 640);
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "照片上传成功");
    // Publishing a pending record removes the record and both of its album files.
    EXPECT_TRUE(pendingRecords().empty());
    EXPECT_TRUE(albumFiles().empty());
    bool found = false;
    for (const JsonValue& item : servicePhotos())
        found = found || item["desc"].textOr("") == "没有网络的时候";
    EXPECT_TRUE(found);
}

TEST_F(UploadScreensTest, APendingPhotoCanBeSentAgainByItsRecord) {
    service_.stop();
    // Fields in order: description, place, shoot time, then two zeros.
    PhotoDraft draft{"等网好了再传", "公园", "2012-07-01 09:00:00", 0, 0};
    // Publishes a raw image at JPEG quality 0.9 without any screen. Failing while the service is
    // down must still write one pending record.
    ASSERT_FALSE(PhotoUpload(database_).publish(gradient(640, 480), 0.9, draft).succeeded());
    ASSERT_EQ(pendingRecords().size(), 1u);
    service_.start();
    // Resends from the stored record, reading its picture back from the album.
    const UploadReply reply = PhotoUpload(database_).resendPending(pendingRecords().front());
    ASSERT_TRUE(reply.succeeded()) << reply.message();
    EXPECT_TRUE(pendingRecords().empty());
    EXPECT_TRUE(albumFiles().empty());
    bool found = false;
    for (const JsonValue& item : servicePhotos())
        found =
            found || (item["desc"].textOr("") == "等网好了再传" && item["shootplace"].textOr("") == "公园");
    EXPECT_TRUE(found);
}

TEST_F(UploadScreensTest, AnExpiredLoginKeepsThePhotoPendingAndLeadsToANewSignIn) {
    // The shared login state now carries a session id the service will reject.
    LoginState().setSid("expired-session");
    auto describe = this->describe(makeImage(gradient(320, 240)), "2012-05-03 14:20:00");
    typeInto(describe->senddesc(), "会话过期");
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    screen_.advance(0.5);
    ASSERT_NE(screen_.alert(), nullptr);
    // The alert's tag carries the login-expired code, which the describe screen uses to tell this
    // case from other failures.
    EXPECT_EQ(screen_.alert()->tag(), static_cast<int>(loginExpiredCode));
    EXPECT_FALSE(screen_.alertMessage().empty());
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.6);
    // Confirming opens the login screen's change-user view. The dump shows the view tree when the
    // test fails.
    EXPECT_NE(screen_.viewWithClass("Login:changeUser"), nullptr) << screen_.dump();
    // The photo is kept pending so it can be sent after signing in again.
    ASSERT_EQ(pendingRecords().size(), 1u);
    EXPECT_EQ(pendingRecords().front().desc, "会话过期");
}

TEST_F(UploadScreensTest, EditingAnUploadedPhotoSendsUpdatePhotoWithTheChangedFields) {
    const auto photos = servicePhotos();
    ASSERT_FALSE(photos.empty());
    // Builds a local record from the newest wall item and stores it, as opening a photo from the
    // wall would.
    PhotoInfo record = records::photoInfoFromListItem(photos.front(), LoginState().babyid());
    database_.updatePhotoInfo(record);

    auto edit = std::make_shared<DescribeViewController>(record);
    stack_ = showInStack(edit);
    EXPECT_EQ(edit->senddesc().text(), record.desc.value_or(""));
    EXPECT_EQ(edit->shootDate(), record.shoottime.value_or(""));
    // The image is fetched through the image cache from the record's remote URL.
    ASSERT_TRUE(edit->imageview().image()); // downloaded through the image cache

    // Clear the description with the sheet, write a new one, change the place and the day.
    ASSERT_TRUE(screen_.tap(edit->deleteButton()));
    screen_.advance(0.3);
    ASSERT_NE(screen_.actionSheet(), nullptr);
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"清除文字", "取消"}));
    ASSERT_TRUE(screen_.answerAlert("清除文字"));
    screen_.advance(0.3);
    EXPECT_EQ(edit->senddesc().text(), "");
    // With the text cleared, the full 140 characters are left.
    EXPECT_EQ(edit->labelWords().text(), "140");
    typeInto(edit->senddesc(), "改过的描述");
    // The place is emptied directly, so typing replaces it rather than appending.
    edit->takeplace().setText("");
    typeInto(edit->takeplace(), "上海");
    ASSERT_TRUE(screen_.tap(edit->btnShootDate()));
    screen_.advance(0.3);
    EXPECT_TRUE(screen_.isVisible(edit->dateView()));
    EXPECT_EQ(edit->datePiker().mode(), DatePickerMode::Date);
    EXPECT_EQ(edit->datePiker().locale(), "zh_CN");
    // Only the date part shows on the picker, but the time of the picked moment is kept in
    // `shootDate()`.
    edit->datePiker().pick(*common::stringToDate("2011-11-11 10:00:00"));
    // "确定" closes the date view and applies the picked date.
    ASSERT_TRUE(screen_.tap(*screen_.button("确定")));
    EXPECT_FALSE(screen_.isVisible(edit->dateView()));
    EXPECT_EQ(edit->shootDate(), "2011-11-11 10:00:00");
    EXPECT_EQ(edit->btnShootDate().currentTitle(), "2011年11月11日");

    // For a record already on the service, "完成" sends an update instead of a new upload.
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "照片修改成功");
    const JsonValue* changed = nullptr;
    const auto after = servicePhotos();
    for (const JsonValue& item : after)
        if (item["photoid"].textOr("") == record.photo_id.value_or("")) changed = &item;
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ((*changed)["desc"].textOr(""), "改过的描述");
    EXPECT_EQ((*changed)["shootplace"].textOr(""), "上海");
    EXPECT_EQ((*changed)["shootdatefull"].textOr(""), "2011-11-11 10:00:00");
    // The local record is updated too, and stays marked as uploaded ("1").
    auto stored = database_.selectPhotoInfo(record.photo_id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->desc, "改过的描述");
    EXPECT_EQ(stored->uploadflg, "1");
    EXPECT_TRUE(albumFiles().empty()); // nothing was written to the album
}

TEST_F(UploadScreensTest, AFailedEditStaysOnScreenWithTheChangedText) {
    PhotoInfo record;
    record.photo_id = "999999";
    // An address on port 1 of the loopback, so the image load fails. The id "999999" is one the
    // service does not know.
    record.photo_name = "http://127.0.0.1:1/none.jpg";
    record.desc = "原来的";
    record.shoottime = "2012-05-03 14:20:00";
    record.uploadflg = "1";
    auto edit = std::make_shared<DescribeViewController>(record);
    stack_ = showInStack(edit);
    typeInto(edit->senddesc(), "加一句");
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    screen_.advance(0.5);
    // The service's message for an unknown photo is shown as is.
    EXPECT_EQ(screen_.alertMessage(), "照片不存在或已被删除");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    // A failed edit stays on the edit screen and keeps the typed text. The new words were appended
    // to the old description.
    EXPECT_EQ(stack_->topViewController(), edit.get());
    EXPECT_EQ(edit->senddesc().text(), "原来的加一句");
}

TEST_F(UploadScreensTest, TheDescriptionAndThePlaceKeepTheirLengthLimits) {
    auto describe = this->describe(makeImage(gradient(320, 240)), "2012-05-03 14:20:00");
    ASSERT_TRUE(describe);
    // 141 Chinese characters: cut to 140, and the counter says -1 in red until the next change.
    typeInto(describe->senddesc(), repeated("宝", 141));
    EXPECT_EQ(describe->senddesc().text(), repeated("宝", 140));
    EXPECT_EQ(describe->labelWords().text(), "-1");
    EXPECT_EQ(describe->labelWords().textColor(), Color::rgb(230, 40, 40));
    // At the limit, further input is refused. The next change brings the counter back to 0 and its
    // normal grey.
    ASSERT_TRUE(screen_.type("a"));
    EXPECT_EQ(describe->senddesc().text(), repeated("宝", 140));
    EXPECT_EQ(describe->labelWords().text(), "0");
    EXPECT_EQ(describe->labelWords().textColor(), Color::rgb(207, 207, 207));

    // The return key moves on to the place and adds no line break.
    ASSERT_TRUE(screen_.pressReturn());
    EXPECT_EQ(screen_.firstResponder(), &describe->takeplace());
    EXPECT_EQ(describe->senddesc().text().find('\n'), std::string::npos);

    // The place: 20 Chinese characters are taken, a 21st is refused, and so is an input
    // method's phrase that would pass 40 bytes, as a whole.
    ASSERT_TRUE(screen_.type(repeated("京", 18)));
    auto* input = dynamic_cast<TextInput*>(screen_.firstResponder());
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->insertText("朝阳区"));
    EXPECT_TRUE(input->insertText("朝阳"));
    EXPECT_EQ(describe->takeplace().text(), repeated("京", 18) + "朝阳");
    EXPECT_FALSE(input->insertText("区"));
    EXPECT_EQ(describe->takeplace().text(), repeated("京", 18) + "朝阳");
}

TEST_F(UploadScreensTest, PublishingNeedsADescriptionAndADate) {
    // An empty shoot date shows the prompt that asks for one.
    auto describe = this->describe(makeImage(gradient(320, 240)), "");
    ASSERT_TRUE(describe);
    EXPECT_TRUE(
        screen_.isVisible(*describe->borderView().viewWithTag(DescribeViewController::datePromptTag)));
    ASSERT_TRUE(screen_.tap(describe->senddesc()));
    // A space, a tab and an ideographic space: input made only of white space, which the check
    // treats as an empty description.
    ASSERT_TRUE(dynamic_cast<TextInput&>(describe->senddesc()).insertText(" \t　"));
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    // The description is checked first; the missing date is reported only once the description has
    // text.
    EXPECT_EQ(screen_.alertMessage(), "内容不能为空，请输入");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.3);
    typeInto(describe->senddesc(), "有字了");
    ASSERT_TRUE(screen_.tap(*screen_.button("完成")));
    EXPECT_EQ(screen_.alertMessage(), "拍照时间不能为空，请输入");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    // Failed checks stop before anything is written, so there is no album copy and no pending
    // record.
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_TRUE(pendingRecords().empty());
}

} // namespace
} // namespace tendril
