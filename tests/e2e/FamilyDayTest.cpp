#include "DemoPictures.h"
#include "Images.h"
#include "e2e/AppProcess.h"
#include "support/LocalService.h"
#include "support/TempFolder.h"

#include "platform/foundation/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

namespace tendril::testing {
namespace {

// Asserts a command succeeded; when it did not, shows the app's explanation and its screen.
#define DO(app, command)                                                                                     \
    do {                                                                                                     \
        auto answer_ = (app).send(command);                                                                  \
        ASSERT_TRUE(answer_.ok) << (command) << ": " << answer_.error << "\n" << (app).screenText();         \
    } while (false)

// Work that leaves the main loop (service calls of the lists, picture loading) finishes in
// real time, so a command that waits for its result is tried again, moving the app's clock a
// little each time, until it succeeds or `seconds` of real time pass.
#define EVENTUALLY(app, command)                                                                             \
    do {                                                                                                     \
        auto answer_ = eventually((app), (command));                                                         \
        ASSERT_TRUE(answer_.ok) << (command) << ": " << answer_.error << "\n" << (app).screenText();         \
    } while (false)

AppProcess::Answer eventually(AppProcess& app, const std::string& command, double seconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        auto answer = app.send(command);
        if (answer.ok || std::chrono::steady_clock::now() > deadline) return answer;
        app.send("advance 0.2");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Asserts the alert on screen says `message`, then presses `button`.
#define ANSWER(app, message, button)                                                                         \
    do {                                                                                                     \
        auto alert_ = eventually((app), "alert");                                                            \
        ASSERT_TRUE(alert_.ok) << "no alert saying " << (message) << "\n" << (app).screenText();             \
        bool says_ = false;                                                                                  \
        for (const auto& line_ : alert_.lines) says_ = says_ || line_.find(message) != std::string::npos;    \
        ASSERT_TRUE(says_) << "the alert does not say " << (message) << "\n" << (app).screenText();          \
        DO(app, std::string("answer ") + (button));                                                          \
    } while (false)

constexpr const char* firstPhotoText = "小芽第一次笑出声";
constexpr const char* secondPhotoText = "小芽在阳台上晒太阳";
constexpr const char* blessingText = "奶奶祝小芽天天开心";

// A family's day: a mother registers and publishes, her mother (a second account of the same
// family) finds the photo and blesses it, a parent of another family follows her and likes
// it, an upload fails while the service is away and goes through when it is back, and every
// phone, restarted without network, redraws what it saw. Each member is an app process of
// its own, driven by taps on what is on its screen.
class FamilyDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The photo folder of the mother's phone: one picture, as a camera would have left it.
        auto written = platform::files::writeAtomically(
            pictures_.path() / "IMG_0001.jpg", service::encodeJpeg(service::paintScene(11, 800, 600), 85));
        ASSERT_TRUE(written.ok()) << written.error().message;
    }

    std::unique_ptr<AppProcess> launch(const std::string& member, bool offline = false) {
        return std::make_unique<AppProcess>(
            homes_.path() / member, service_.base(), offline,
            std::vector<std::string>{"TENDRIL_PICTURES=" + pictures_.path().string()});
    }

    // A first launch: page through the guide and close it with a tap on its last page.
    void passGuide(AppProcess& app) {
        DO(app, "advance 1");
        for (int page = 0; page < 4; ++page) DO(app, "drag -320 0");
        DO(app, "tap-at 160 240");
        DO(app, "advance 1");
    }

    void signIn(AppProcess& app, const std::string& userName, const std::string& password) {
        DO(app, "tap 用户名");
        DO(app, "type " + userName);
        DO(app, "tap 密码");
        DO(app, "type " + password);
        // The keyboard covers the button; its return key signs in.
        DO(app, "return");
        DO(app, "advance 3");
    }

    // The registration form (of the sign-in screen or of the family accounts): each return
    // moves to the next field, the last one sends the form.
    void fillRegistration(AppProcess& app, const std::string& userNameField, const std::string& userName,
                          const std::string& password, const std::string& email) {
        DO(app, "tap " + userNameField);
        DO(app, "type " + userName);
        DO(app, "return");
        DO(app, "type " + password);
        DO(app, "return");
        DO(app, "type " + password);
        DO(app, "return");
        DO(app, "type " + email);
        DO(app, "return");
        DO(app, "advance 3");
    }

    // The baby-profile entry after a first sign-in: nickname, a girl, today's birthday.
    void enterBaby(AppProcess& app, const std::string& nickname) {
        EVENTUALLY(app, "see 告诉我们宝宝的信息吧");
        DO(app, "tap 最多8个汉字");
        DO(app, "type " + nickname);
        DO(app, "return");
        DO(app, "tap-at 220 308"); // the girl's sign
        DO(app, "tap 完成");
        DO(app, "advance 3");
    }

    // From the photo tab: the album's only picture, no effect, a description, published.
    void publish(AppProcess& app, const std::string& description) {
        DO(app, "tab 3");
        DO(app, "tap-at 233 247"); // "从相册选取"
        DO(app, "advance 2");
        DO(app, "tap-at 41 110"); // the album's first picture
        DO(app, "advance 2");
        DO(app, "tap 保存");
        DO(app, "advance 2");
        DO(app, "tap 用文字记录宝宝的成长瞬间");
        DO(app, "type " + description);
        DO(app, "tap 完成");
        DO(app, "advance 3");
    }

    enum class Detail { OthersPhoto, OwnPhoto };

    // Opens the Nth picture on screen as a photo detail; the first detail of each kind on a
    // phone shows the gestures guide, closed with its button.
    void openDetail(AppProcess& app, int picture, Detail kind) {
        EVENTUALLY(app, "tap-picture " + std::to_string(picture));
        DO(app, "advance 3");
        if (guided_.insert({&app, kind}).second) {
            DO(app, "tap-at 160 359"); // "我知道了"
            DO(app, "advance 1");
        }
    }

    LocalService service_{true, 1}; // one like puts a photo on the show feed
    TempFolder homes_;
    TempFolder pictures_;
    std::set<std::pair<AppProcess*, Detail>> guided_;
};

TEST_F(FamilyDayTest, AFamilysDayOnlineThenOffline) {
    // The mother registers and enters her baby.
    auto mother = launch("mother");
    ASSERT_NO_FATAL_FAILURE(passGuide(*mother));
    DO(*mother, "tap 没有账号？注册新用户");
    DO(*mother, "advance 1");
    ASSERT_NO_FATAL_FAILURE(fillRegistration(*mother, "用户名", "e2e_mama", "secret123", "mama@example.com"));
    ASSERT_NO_FATAL_FAILURE(enterBaby(*mother, "小芽"));
    EVENTUALLY(*mother, "see 小芽");

    // She publishes a photo from the photo folder with a description.
    ASSERT_NO_FATAL_FAILURE(publish(*mother, firstPhotoText));
    ANSWER(*mother, "照片上传成功", "确定");
    DO(*mother, "advance 2");
    EVENTUALLY(*mother, "see 共1张");

    // She adds the grandmother's account to the family.
    DO(*mother, "tab 5");
    EVENTUALLY(*mother, "tap 家庭账号管理");
    DO(*mother, "advance 2");
    EVENTUALLY(*mother, "tap 添加账号");
    DO(*mother, "advance 1");
    DO(*mother, "tap 没有账号？注册一个新账号");
    DO(*mother, "advance 1");
    ASSERT_NO_FATAL_FAILURE(
        fillRegistration(*mother, "用户名（6－16个字符）", "e2e_nainai", "secret456", "nainai@example.com"));
    EVENTUALLY(*mother, "see e2e_nainai");
    DO(*mother, "tap 返回");
    DO(*mother, "advance 1");

    // She follows a family she finds on the show feed, opening its photos until one is theirs.
    DO(*mother, "tab 2");
    DO(*mother, "advance 2");
    EVENTUALLY(*mother, "tap zev");
    DO(*mother, "advance 3");
    const std::string followed = "lele_baba";
    bool found = false;
    for (int picture = 1; picture <= 6 && !found; ++picture) {
        ASSERT_NO_FATAL_FAILURE(openDetail(*mother, picture, Detail::OthersPhoto));
        EVENTUALLY(*mother, "see 关注"); // the page has its photo and owner
        found = mother->send("see " + followed).ok;
        if (!found) DO(*mother, "back");
        DO(*mother, "advance 1");
    }
    ASSERT_TRUE(found) << "no photo of " << followed << " on the show feed\n" << mother->screenText();
    EVENTUALLY(*mother, "tap 关注");
    DO(*mother, "advance 2");
    ANSWER(*mother, "关注成功", "确定");
    DO(*mother, "back");
    DO(*mother, "advance 1");
    DO(*mother, "tab 1");

    // That parent sees the new fan, follows back, finds the photo in the followed feed and
    // likes it.
    auto follower = launch("follower");
    ASSERT_NO_FATAL_FAILURE(passGuide(*follower));
    ASSERT_NO_FATAL_FAILURE(signIn(*follower, followed, "tendril123"));
    DO(*follower, "tap-at 300 42"); // the home page's follow-list button
    DO(*follower, "advance 2");
    EVENTUALLY(*follower, "tap 粉丝");
    DO(*follower, "advance 2");
    EVENTUALLY(*follower, "tap-near e2e_mama 关注");
    DO(*follower, "advance 2");
    DO(*follower, "tab 2");
    DO(*follower, "advance 2");
    DO(*follower, "pull");
    DO(*follower, "advance 3");
    DO(*follower, "shot /tmp/e2e-x/t-feed.png");
    ASSERT_NO_FATAL_FAILURE(openDetail(*follower, 1, Detail::OthersPhoto));
    DO(*follower, "shot /tmp/e2e-x/t-detail.png");
    EVENTUALLY(*follower, std::string("see ") + firstPhotoText);
    EVENTUALLY(*follower, "tap 喜欢");
    DO(*follower, "advance 2");
    EVENTUALLY(*follower, "see 1 已喜欢");
    DO(*follower, "back");
    DO(*follower, "advance 1");

    // The grandmother signs in (a first sign-in asks for a baby profile), finds the photo on
    // the show feed, blesses it and follows the mother.
    auto grandmother = launch("grandmother");
    ASSERT_NO_FATAL_FAILURE(passGuide(*grandmother));
    ASSERT_NO_FATAL_FAILURE(signIn(*grandmother, "e2e_nainai", "secret456"));
    ASSERT_NO_FATAL_FAILURE(enterBaby(*grandmother, "小芽"));
    DO(*grandmother, "tab 2");
    DO(*grandmother, "advance 2");
    EVENTUALLY(*grandmother, "tap zev");
    DO(*grandmother, "advance 3");
    ASSERT_NO_FATAL_FAILURE(openDetail(*grandmother, 1, Detail::OthersPhoto));
    EVENTUALLY(*grandmother, std::string("see ") + firstPhotoText);
    EVENTUALLY(*grandmother, "see e2e_mama");
    EVENTUALLY(*grandmother, "tap 祝福");
    DO(*grandmother, "advance 1");
    DO(*grandmother, std::string("type ") + blessingText);
    DO(*grandmother, "return");
    DO(*grandmother, "advance 2");
    EVENTUALLY(*grandmother, std::string("see ") + blessingText);
    EVENTUALLY(*grandmother, "tap 关注");
    DO(*grandmother, "advance 2");
    ANSWER(*grandmother, "关注成功", "确定");
    DO(*grandmother, "back");
    DO(*grandmother, "advance 1");

    // Within one poll the mother's message tab shows the blessing.
    DO(*mother, "advance 61");
    auto badge = mother->send("badge");
    ASSERT_TRUE(badge.ok) << badge.error << "\n" << mother->screenText();
    ASSERT_FALSE(badge.lines.empty());
    EXPECT_EQ(badge.lines.front(), "1");
    // The message centre lists the blessing; she replies with the row's reply arrow.
    DO(*mother, "tab 4");
    DO(*mother, "advance 2");
    EVENTUALLY(*mother, std::string("see ") + blessingText);
    DO(*mother, std::string("tap-row ") + blessingText + " 298");
    DO(*mother, "advance 1");
    DO(*mother, "type 谢谢妈妈");
    DO(*mother, "tap 发送");
    DO(*mother, "advance 2");
    // The reply is under the blessing on the photo, as the grandmother sees it.
    ASSERT_NO_FATAL_FAILURE(openDetail(*grandmother, 1, Detail::OthersPhoto));
    EVENTUALLY(*grandmother, "see 奶奶祝小芽天天开心");
    DO(*grandmother, "scroll-end");
    EVENTUALLY(*grandmother, "tap [1]条"); // the blessing's folded replies
    EVENTUALLY(*grandmother, "see 谢谢妈妈");
    DO(*grandmother, "back");
    DO(*mother, "tab 1");

    // With the service away the upload fails; the photo stays on the home page and goes
    // through once the service is back.
    service_.stop();
    ASSERT_NO_FATAL_FAILURE(publish(*mother, secondPhotoText));
    ANSWER(*mother, "上传失败", "确定");
    DO(*mother, "advance 2");
    DO(*mother, "tab 1");
    DO(*mother, "advance 2");
    // The home page cannot reload either, says so and keeps what it showed; the photo waits
    // on the phone and shows with the others once the service answers again.
    ANSWER(*mother, "网络连接失败", "确定");
    service_.start();
    DO(*mother, "pull");
    EVENTUALLY(*mother, "see 共2张");
    // The timeline shows the baby's header picture first, then the day's photos in turn.
    ASSERT_NO_FATAL_FAILURE(openDetail(*mother, 3, Detail::OwnPhoto));
    EVENTUALLY(*mother, "see 没有上传的照片有可能丢失，请上传备份");
    EVENTUALLY(*mother, std::string("see ") + secondPhotoText);
    EVENTUALLY(*mother, "tap 上传这张照片");
    DO(*mother, "advance 3");
    ANSWER(*mother, "照片上传成功", "确定");
    DO(*mother, "advance 2");
    DO(*mother, "tab 1");
    DO(*mother, "pull");
    DO(*mother, "advance 3");
    EVENTUALLY(*mother, "see 共2张");

    mother->quit();
    follower->quit();
    grandmother->quit();
    guided_.clear();

    // Without network every phone opens on what it stored and redraws what it saw: the
    // home page and its photos, the feeds (the new photo's tile reads the baby's age, "1天").
    // Another family's photo opens only with network.
    service_.stop();
    auto motherOffline = launch("mother", true);
    DO(*motherOffline, "advance 2");
    EVENTUALLY(*motherOffline, "see 小芽");
    EVENTUALLY(*motherOffline, "see 共2张");
    ASSERT_NO_FATAL_FAILURE(openDetail(*motherOffline, 2, Detail::OwnPhoto));
    EVENTUALLY(*motherOffline, std::string("see ") + firstPhotoText);
    motherOffline->quit();

    auto grandmotherOffline = launch("grandmother", true);
    DO(*grandmotherOffline, "advance 2");
    EVENTUALLY(*grandmotherOffline, "see 小芽");
    DO(*grandmotherOffline, "tab 2");
    DO(*grandmotherOffline, "advance 2");
    EVENTUALLY(*grandmotherOffline, "tap zev");
    DO(*grandmotherOffline, "advance 2");
    EVENTUALLY(*grandmotherOffline, "see 1天");
    grandmotherOffline->quit();

    auto followerOffline = launch("follower", true);
    DO(*followerOffline, "advance 2");
    DO(*followerOffline, "tab 2");
    DO(*followerOffline, "advance 2");
    EVENTUALLY(*followerOffline, "see 1天");
    followerOffline->quit();
}

TEST_F(FamilyDayTest, TwoParentsSignInSideBySideAndComeBackOffline) {
    auto mother = launch("mother");
    auto father = launch("other-family");
    ASSERT_NO_FATAL_FAILURE(passGuide(*mother));
    ASSERT_NO_FATAL_FAILURE(signIn(*mother, "xiaomei_mama", "tendril123"));
    ASSERT_NO_FATAL_FAILURE(passGuide(*father));
    ASSERT_NO_FATAL_FAILURE(signIn(*father, "doudou_mama", "tendril123"));
    for (auto* app : {mother.get(), father.get()}) {
        DO(*app, "tab 5");
        EVENTUALLY(*app, "see 更多");
        DO(*app, "tab 1");
    }
    mother->quit();
    father->quit();

    // Without network a returning member goes straight to the tabs on what is stored.
    auto offline = launch("mother", true);
    DO(*offline, "advance 2");
    DO(*offline, "tab 1");
    EVENTUALLY(*offline, "see 小美");
    offline->quit();
}

} // namespace
} // namespace tendril::testing
