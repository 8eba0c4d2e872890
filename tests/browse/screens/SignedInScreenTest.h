#pragma once

#include "browse/PictureMemoryCache.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LocalService.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace tendril::testing {

// A browsing screen against the real local service with its demo families, signed in as a
// demo parent. The virtual clock starts at the real time, so "today" and the babies' ages are
// those the demo data was seeded for.
class SignedInScreenTest : public ::testing::Test {
protected:
    SignedInScreenTest() {
        unsetenv("TENDRIL_OFFLINE");
        screen_.clock().setWallSeconds(realNow_);
        PictureMemoryCache::shared().clear();
    }
    ~SignedInScreenTest() override {
        platform::WorkerPool::shared().waitIdle();
        unsetenv("TENDRIL_OFFLINE");
        PictureMemoryCache::shared().clear();
    }

    void signIn(const std::string& userName) {
        const ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                       .field("registflg", "1")
                                       .field("username", userName)
                                       .field("password", "tendril123")
                                       .startSynchronous();
        ASSERT_TRUE(reply.succeeded())
            << userName << ": code " << reply.code() << ", HTTP " << reply.statusCode << ", "
            << reply.failureMessage() << " "
            << (reply.transportError ? reply.transportError->localizedDescription : "");
        LoginState login;
        login.setSid(reply.reply["sid"].text());
        login.setUserid(reply.reply["userid"].text());
        login.setBabyid(reply.reply["babyid"].text());
        login.setUsername(userName);
        login.synchronize();
        // The account row the sign-in screen stores, through which offline pages find the baby.
        Database(app_.storeStack())
            .updateLoginInfo(records::loginInfoFromReply(reply.reply, userName, "tendril123"));
    }

    // Statements on the service's own database, through a connection of their own.
    template <typename... Values> void serviceSql(const std::string& sql, const Values&... values) {
        service_.context().database.lease()->run(sql, values...);
    }
    template <typename... Values>
    std::int64_t serviceNumber(const std::string& sql, const Values&... values) {
        return service_.context().database.lease()->scalar(sql, values...).value_or(-1);
    }
    std::int64_t useridOf(const std::string& userName) {
        return serviceNumber("SELECT id FROM users WHERE username = ?", userName);
    }
    // `count` more photos of `userName`, copies of its first photo shot at `shoottime`
    // (a "yyyy-MM-dd HH:mm:ss" text).
    void addPhotos(const std::string& userName, int count, const std::string& shoottime, int width = 640,
                   int height = 480) {
        const std::int64_t user = useridOf(userName);
        for (int i = 0; i < count; ++i)
            serviceSql(
                "INSERT INTO photos(userid, file, thumb, width, height, shoottime, created, updated) "
                "SELECT userid, file, thumb, ?, ?, ?, ?, ? FROM photos WHERE userid = ? ORDER BY id LIMIT 1",
                width, height, shoottime, shoottime, shoottime, user);
    }

    // Lets the tiles' picture loads finish and their results reach the views.
    void finishPictures() {
        for (int round = 0; round < 3; ++round) {
            platform::WorkerPool::shared().waitIdle();
            screen_.settle();
        }
    }

    const double realNow_ = platform::Date::now().secondsSince1970;
    LocalService service_;
    ScreenTestApp app_{service_.base()};
    platform::ScreenTester screen_;
};

} // namespace tendril::testing
