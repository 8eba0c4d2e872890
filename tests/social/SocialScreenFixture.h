#pragma once

#include "browse/PictureMemoryCache.h"
#include "net/JsonParser.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/net/UrlLoader.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LocalService.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tendril::testing {

// The social screens against the real local service with its demo families: a fresh home,
// a signed-in demo parent, the screen under test on a navigation stack. Other demo parents
// act through sessions of their own (`as`), so a test can look at both sides of a follow.
class SocialScreenTest : public ::testing::Test {
protected:
    struct Session {
        std::string sid;
        std::string userid;
    };

    SocialScreenTest() {
        unsetenv("TENDRIL_OFFLINE");
        platform::SystemSheets::shared().clearRecords();
        PictureMemoryCache::shared().clear();
    }
    ~SocialScreenTest() override {
        platform::WorkerPool::shared().waitIdle();
        platform::AlertQueue::shared().clear();
        platform::SystemSheets::shared().clearRecords();
        PictureMemoryCache::shared().clear();
    }

    // A session of `userName` that does not touch the login state.
    Session session(const std::string& userName) {
        const ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                       .field("registflg", "1")
                                       .field("username", userName)
                                       .field("password", "tendril123")
                                       .startSynchronous();
        EXPECT_TRUE(reply.succeeded()) << userName << ": " << reply.failureMessage();
        return {reply.reply["sid"].textOr(""), reply.reply["userid"].textOr("")};
    }

    // Signs in as the sign-in screen does: the login state in user defaults.
    Session signIn(const std::string& userName) {
        Session signedIn = session(userName);
        LoginState state;
        state.setSid(signedIn.sid);
        state.setUserid(signedIn.userid);
        state.setUsername(userName);
        state.synchronize();
        me_ = signedIn;
        return signedIn;
    }

    // A call with the signed-in session.
    ServiceReply call(const std::string& key,
                      const std::vector<std::pair<std::string, std::string>>& fields = {}) {
        ServiceCall request(key);
        for (const auto& [name, value] : fields) request.field(name, value);
        return request.startSynchronous();
    }
    // A call made by another demo parent; the signed-in session is back afterwards.
    ServiceReply as(const Session& other, const std::string& key,
                    const std::vector<std::pair<std::string, std::string>>& fields = {}) {
        LoginState state;
        state.setSid(other.sid);
        state.setUserid(other.userid);
        ServiceReply reply = call(key, fields);
        state.setSid(me_.sid);
        state.setUserid(me_.userid);
        return reply;
    }
    // The user ids of `who`'s follow list (URL_GETATTENTIONLIST) or fan list (URL_GETFANSLIST).
    std::vector<std::string> listOf(const Session& who, const std::string& key) {
        ServiceReply reply = as(who, key, {{"pageoffset", "1"}, {"hitperpage", "10000"}});
        EXPECT_TRUE(reply.succeeded()) << key << ": " << reply.failureMessage();
        std::vector<std::string> ids;
        for (const JsonValue& item : reply.reply["searchresult"].items())
            ids.push_back(item["userid"].textOr(""));
        return ids;
    }

    // The last SMS code the service sent to `mobile`, as its development reader answers.
    std::string devCode(const std::string& mobile) {
        auto bytes = platform::downloadUrl(service_.base() + "/dev/verifycode?mobile=" + mobile);
        if (!bytes) return "";
        JsonParser parser;
        return parser.objectWithString(bytes.value())["verifycode"].textOr("");
    }
    // Binds `mobile` to `who`'s account with the code the service sent.
    void bindMobile(const Session& who, const std::string& mobile) {
        ASSERT_TRUE(as(who, "URL_SENDVERIFYCODE", {{"mobile", mobile}}).succeeded());
        ServiceReply verified = as(who, "URL_VERIFYCODE", {{"mobile", mobile}, {"code", devCode(mobile)}});
        ASSERT_TRUE(verified.succeeded()) << verified.failureMessage();
    }

    // Statements on the service's own database, through a connection of their own.
    template <typename... Values> void serviceSql(const std::string& sql, const Values&... values) {
        service_.context().database.lease()->run(sql, values...);
    }
    template <typename... Values>
    std::int64_t serviceNumber(const std::string& sql, const Values&... values) {
        return service_.context().database.lease()->scalar(sql, values...).value_or(-1);
    }
    // `count` more photos of the account `userid`, copies of its first photo.
    void addPhotos(const std::string& userid, int count) {
        for (int i = 0; i < count; ++i)
            serviceSql("INSERT INTO photos(userid, file, thumb, width, height, shoottime, created, updated) "
                       "SELECT userid, file, thumb, width, height, shoottime, created, updated FROM photos "
                       "WHERE userid = ? ORDER BY id LIMIT 1",
                       static_cast<std::int64_t>(std::stoll(userid)));
    }

    // Lets the pictures' loads finish and their results reach the views.
    void finishPictures() {
        for (int round = 0; round < 3; ++round) {
            platform::WorkerPool::shared().waitIdle();
            screen_.settle();
        }
    }

    // Shows `root` at the bottom of a navigation stack and lets it load and appear.
    std::shared_ptr<platform::NavigationController> show(std::shared_ptr<platform::ViewController> root) {
        navigation_ = std::make_shared<platform::NavigationController>(std::move(root));
        screen_.show(navigation_);
        screen_.advance(1);
        return navigation_;
    }
    std::string topName() const {
        auto* top = navigation_ ? navigation_->topViewController() : nullptr;
        return top ? top->className() : "";
    }

    // Waits in real time for the request queue's answers to come back.
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        bool finished = platform::RunLoop::main().runUntil(done, platform::RunLoopMode::Default, seconds);
        screen_.advance(0.5);
        return finished;
    }

    // The cell of `row` after scrolling it into view.
    platform::TableViewCell* cellAt(platform::TableView& table, int row) {
        table.scrollToRow({0, row}, false);
        screen_.settle();
        return table.cellForRow({0, row});
    }

    Session me_;
    LocalService service_;
    ScreenTestApp app_{service_.base()};
    platform::ScreenTester screen_;
    std::shared_ptr<platform::NavigationController> navigation_;
};

} // namespace tendril::testing
