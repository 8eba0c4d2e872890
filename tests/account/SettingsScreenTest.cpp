/*
 * Checks the settings menu and the upload-settings screen against the local service through
 * AccountScreenTest. SettingsScreenTest opens the menu and checks that each row reaches its screen
 * and that rating opens the store address. It also checks that a confirmed log-out clears the
 * account's data and cached pictures while keeping the user's pending photo and its album file.
 * UploadSettingsScreenTest covers the album privacy switch, verified by signing in as another
 * family and listing the album, and the photo-quality rows. A quality choice must reach the local
 * store, the service and the next JPEG encoding. When the service fails, both controls must return
 * to their previous state.
 */
#include "AccountScreenFixture.h"
#include "account/AccountSwitch.h"
#include "account/screens/InformationViewController.h"
#include "account/screens/setAlbumViewController.h"
#include "browse/ImageCache.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Switch.h"
#include "shared/routes/SocialRoutes.h"
#include "upload/UploadQuality.h"

#include <filesystem>

namespace tendril {
namespace {

using namespace platform;
using testing::AccountScreenTest;

class SettingsScreenTest : public AccountScreenTest {
protected:
    std::shared_ptr<InformationViewController> openMenu() {
        // Kept in menu_ so tests can reach its table after show.
        menu_ = std::make_shared<InformationViewController>();
        show(menu_);
        return menu_;
    }
    std::shared_ptr<InformationViewController> menu_;
};

TEST_F(SettingsScreenTest, EveryMenuRowOpensItsScreen) {
    // Names the Invite route "Invite", so topName can report it like the other screens.
    app_.markRoute<InviteRoute>("Invite");
    signIn("xiaomei_mama");
    openMenu();
    // Each entry gives section, row and the expected top screen. Row (2,1) is rating and (3,0) is
    // log-out; both are tested separately.
    const std::tuple<int, int, std::string> rows[] = {
        {0, 0, "Invite"},
        {0, 1, "editViewController"},
        {0, 2, "ManageUserViewController"},
        {1, 0, "setAlbumViewController"},
        {2, 0, "opinionsViewController"},
        {2, 2, "AboutViewController"},
    };
    for (const auto& [section, row, screen] : rows) {
        ASSERT_TRUE(tapRow(menu_->table(), section, row)) << screen;
        ASSERT_TRUE(waitFor([&] { return topName() == screen; })) << screen << " / " << topName();
        EXPECT_EQ(screen_.alert(), nullptr) << screen << ": " << screen_.alertMessage();
        // Pops without animation, so the next row is tapped from the menu itself.
        navigation_->popToRootViewController(false);
        screen_.advance(1);
    }
}

TEST_F(SettingsScreenTest, RatingOpensTheStoresReviewPage) {
    signIn("xiaomei_mama");
    openMenu();
    // Clearing first leaves only the rating tap in the records.
    SystemSheets::shared().clearRecords();
    ASSERT_TRUE(tapRow(menu_->table(), 2, 1));
    auto records = SystemSheets::shared().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].request.kind, SheetKind::OpenAddress);
    EXPECT_EQ(records[0].request.address, Bundle::main().localizedString("APPSTORE_REVIEW_URL"));
    // Opening the address leaves the menu on top.
    EXPECT_EQ(topName(), "InformationViewController");
    // The address leads to the store's page of this app.
    EXPECT_TRUE(downloadUrl(records[0].request.address)) << records[0].request.address;
}

TEST_F(SettingsScreenTest, LogOutAsksThenForgetsTheAccountAndWaitsAtSignIn) {
    JsonValue account = signIn("xiaomei_mama");
    LoginState state;
    // A mobile and a status are stored too, so the log-out must clear them as well.
    state.setMobile("13812345678");
    state.setStatus(2);
    state.synchronize();
    // What the account's screens left behind: its feeds, messages, baby, an uploaded and a
    // pending photo, downloaded pictures and the pending photo's album file.
    auto db = database();
    AttenPhotoInfo feed;
    feed.photo_id = "501";
    feed.dataflg = "0";
    feed.rownum = 1;
    db.updateAttenPhotoInfo(feed);
    BlessInfo blessing;
    blessing.messageid = "m1";
    blessing.blessid = "b1";
    blessing.originalTime = "2026-01-01 10:00:00";
    db.updateMessageInfo(blessing);
    NoticeInfo notice;
    notice.messageId = "n1";
    db.updateNoticeInfo(notice);
    BabyInfo baby;
    baby.babyid = account["babyid"].text();
    baby.userid = account["userid"].text();
    db.updateBabyInfo(baby);
    PhotoInfo uploaded, pending;
    uploaded.photo_id = "900";
    uploaded.uploadflg = "1";
    uploaded.babyid = baby.babyid;
    pending.photo_id = "pending-1";
    // uploadflg "0" marks a photo not yet uploaded and "1" an uploaded one. Only the pending one
    // must survive log-out.
    pending.uploadflg = "0";
    pending.photo_name = "IMG_X.JPG";
    pending.babyid = baby.babyid;
    db.updatePhotoInfo(uploaded);
    db.updatePhotoInfo(pending);
    auto cache = common::imageCacheDirectory();
    auto album = common::localAlbumDirectory();
    ASSERT_TRUE(files::createDirectories(cache));
    ASSERT_TRUE(files::createDirectories(album));
    // Two pictures in the image cache, which log-out must empty, and one file in the local album,
    // which it must keep.
    ASSERT_TRUE(files::writeAtomically(cache / "123abc.jpg", "picture"));
    ASSERT_TRUE(files::writeAtomically(cache / "Mid_123abc.jpg", "picture"));
    ASSERT_TRUE(files::writeAtomically(album / "IMG_X.JPG", "mine"));

    openMenu();
    ASSERT_TRUE(tapRow(menu_->table(), 3, 0));
    EXPECT_EQ(screen_.alertMessage(), "确定是否退出登录？");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"是", "否"}));
    // "否" cancels and leaves the session and the menu as they were.
    ASSERT_TRUE(screen_.answerAlert("否"));
    screen_.advance(1);
    EXPECT_TRUE(LoginState().hasSession());
    EXPECT_EQ(topName(), "InformationViewController");

    ASSERT_TRUE(tapRow(menu_->table(), 3, 0));
    ASSERT_TRUE(screen_.answerAlert("是"));
    screen_.advance(1);
    // After "是" the top screen is the sign-in screen, reported as "Login:changeUser".
    EXPECT_EQ(topName(), "Login:changeUser");

    LoginState after;
    EXPECT_FALSE(after.hasSession());
    // Every stored account field must read back as absent, not as an empty string.
    for (const auto& value : {after.sid(), after.userid(), after.username(), after.password(), after.babyid(),
                              after.email(), after.photo(), after.mobile(), after.albumEncryption()})
        EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(after.status(), 0);
    // Passes if the Keychain file is gone or no longer contains the password.
    EXPECT_FALSE(std::filesystem::exists(app_.home() / "Library" / "Keychain") &&
                 files::readFile(app_.home() / "Library" / "Keychain")->find("tendril123") !=
                     std::string::npos);

    EXPECT_EQ(db.selectLoginInfo(account["userid"].text()), std::nullopt);
    EXPECT_TRUE(db.selectAttenPhotoInfoList(1, "0").empty());
    EXPECT_TRUE(db.selectMessageInfoList(1).empty());
    EXPECT_TRUE(db.selectNoticeInfoList(1).empty());
    EXPECT_EQ(db.selectBabyInfoByBabyid(baby.babyid), std::nullopt);
    // The cache directory itself remains, but it must be empty.
    EXPECT_TRUE(std::filesystem::is_empty(cache));
    // What the user made stays: the pending photo and its picture.
    EXPECT_NE(db.selectPhotoInfo("pending-1"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(album / "IMG_X.JPG"));
}

class UploadSettingsScreenTest : public AccountScreenTest {
protected:
    std::shared_ptr<setAlbumViewController> openSettings() {
        settings_ = std::make_shared<setAlbumViewController>();
        show(settings_);
        return settings_;
    }
    // The row that carries the checkmark, or -1.
    int checkedRow() {
        // The quality table has four rows. The first one with a checkmark wins.
        for (int row = 0; row < 4; ++row) {
            auto* cell = settings_->qualityTable().cellForRow({0, row});
            if (cell && cell->accessoryType() == TableViewCellAccessory::Checkmark) return row;
        }
        return -1;
    }
    // Whether another family sees photos of `userid`'s album.
    bool albumVisibleTo(const std::string& otherUser, const std::string& userid) {
        // Signs the other user in directly with the service, without the UI, then lists userid's
        // photos with that user's sid.
        ServiceReply other = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                 .field("registflg", "1")
                                 .field("username", otherUser)
                                 .field("password", "tendril123")
                                 .startSynchronous();
        ServiceReply list = ServiceCall("URL_GETPHOTOLIST", CommonFields::AppOnly)
                                .field("sid", other.reply["sid"].text())
                                .field("userid", userid)
                                .field("pageoffset", 1)
                                .field("hitperpage", 20)
                                .startSynchronous();
        EXPECT_TRUE(list.succeeded());
        // Visible means the list is not flagged album_encrypt "true" and holds at least one photo.
        return list.reply["album_encrypt"].textOr("") != "true" && list.reply["searchresult"].size() > 0;
    }
    std::shared_ptr<setAlbumViewController> settings_;
};

TEST_F(UploadSettingsScreenTest, ThePrivacySwitchHidesTheAlbumFromOtherFamiliesAndBack) {
    JsonValue account = signIn("doudou_mama");
    std::string userid = account["userid"].textOr("");
    ASSERT_EQ(LoginState().albumEncryption(), "false");
    openSettings();
    // The switch is on while albumEncryption is "false", so on means the album is shown to other
    // families.
    ASSERT_TRUE(settings_->encryptSwitch().isOn());
    ASSERT_TRUE(albumVisibleTo("lele_baba", userid));

    // Turning it off must show the success alert, store "true" and hide the album from the other
    // family.
    ASSERT_TRUE(screen_.tap(settings_->encryptSwitch()));
    screen_.advance(1);
    EXPECT_EQ(screen_.alertMessage(), "提交成功");
    screen_.answerAlert("确定");
    EXPECT_FALSE(settings_->encryptSwitch().isOn());
    EXPECT_EQ(LoginState().albumEncryption(), "true");
    EXPECT_FALSE(albumVisibleTo("lele_baba", userid));

    ASSERT_TRUE(screen_.tap(settings_->encryptSwitch()));
    screen_.advance(1);
    screen_.answerAlert("确定");
    EXPECT_EQ(LoginState().albumEncryption(), "false");
    EXPECT_TRUE(albumVisibleTo("lele_baba", userid));
}

TEST_F(UploadSettingsScreenTest, ARefusedPrivacyChangeSpringsTheSwitchBack) {
    signIn("doudou_mama");
    openSettings();
    // With the service stopped, the change fails. The switch springs back on and the stored value
    // stays "false".
    service_.stop();
    ASSERT_TRUE(screen_.tap(settings_->encryptSwitch()));
    screen_.advance(1);
    EXPECT_EQ(screen_.alertMessage(), Bundle::main().localizedString("ERR_FAILED"));
    screen_.answerAlert("确定");
    EXPECT_TRUE(settings_->encryptSwitch().isOn());
    EXPECT_EQ(LoginState().albumEncryption(), "false");
}

TEST_F(UploadSettingsScreenTest, AChosenQualityReachesServiceAndStoreAndTheNextUpload) {
    JsonValue account = signIn("xiaomei_mama");
    openSettings();
    // Stored quality "0" checks row 0.
    EXPECT_EQ(checkedRow(), 0);
    auto db = database();
    EXPECT_EQ(db.getQualityByBabyid(LoginState().babyid()), "0");

    // Rows map to stored values as 0→"0", 1→"3", 2→"2" and 3→"1". Tapping row 3 stores "1", both
    // locally and on the service.
    ASSERT_TRUE(tapRow(settings_->qualityTable(), 0, 3)); // "普通"
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    EXPECT_EQ(settings_->quality(), "1");
    EXPECT_EQ(checkedRow(), 3);
    EXPECT_EQ(db.getQualityByBabyid(LoginState().babyid()), "1");
    ServiceReply baby = call("URL_GETBABYINFO", {{"babyid", account["babyid"].textOr("")}});
    EXPECT_EQ(baby.reply["babyinfo"]["photoquality"].text(), "1");

    // The next photo is encoded at the chosen quality: smaller than at the highest.
    double quality = uploadJpegQuality(db, LoginState().babyid());
    // Stored "1" becomes a JPEG quality of 0.35, and "3" becomes 1.0, as checked further down.
    EXPECT_DOUBLE_EQ(quality, 0.35);
    Image picture = somePicture();
    auto normal = encodeJpeg(picture, quality);
    auto high = encodeJpeg(picture, 1.0);
    ASSERT_TRUE(normal && high);
    // The same picture must encode smaller at 0.35 than at 1.0.
    EXPECT_LT(normal.value().size(), high.value().size());

    ASSERT_TRUE(tapRow(settings_->qualityTable(), 0, 1)); // "高清"
    EXPECT_EQ(db.getQualityByBabyid(LoginState().babyid()), "3");
    EXPECT_DOUBLE_EQ(uploadJpegQuality(db, LoginState().babyid()), 1.0);
}

TEST_F(UploadSettingsScreenTest, AnUnknownStoredQualityChecksAutomaticAndARefusalKeepsTheCheckmark) {
    JsonValue account = signIn("xiaomei_mama");
    BabyInfo baby;
    baby.babyid = account["babyid"].text();
    baby.userid = account["userid"].text();
    // "5" matches no row, so the automatic row 0 is checked.
    baby.photoquality = "5";
    database().updateBabyInfo(baby);
    openSettings();
    EXPECT_EQ(checkedRow(), 0);

    ASSERT_TRUE(tapRow(settings_->qualityTable(), 0, 2));
    ASSERT_EQ(checkedRow(), 2);
    service_.stop();
    // With the service stopped, tapping row 3 fails. The checkmark stays on row 2 and the stored
    // value stays "2".
    ASSERT_TRUE(tapRow(settings_->qualityTable(), 0, 3));
    EXPECT_EQ(screen_.alertMessage(), Bundle::main().localizedString("ERR_FAILED"));
    screen_.answerAlert("确定");
    EXPECT_EQ(checkedRow(), 2);
    EXPECT_EQ(database().getQualityByBabyid(baby.babyid), "2");
}

} // namespace
} // namespace tendril
