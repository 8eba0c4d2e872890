#pragma once

#include "browse/PictureMemoryCache.h"
#include "messages/screens/MessageViewController.h"
#include "model/Database.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "shared/routes/DetailRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "shared/routes/UploadRoutes.h"
#include "support/LocalService.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tendril::testing {

// The message centre against the real local service with its demo families: a fresh home,
// a signed-in demo parent, markers for the screens the centre opens. Other demo parents act
// through sessions of their own (`as`), so a test sees both sides of a blessing.
class MessageCentreTest : public ::testing::Test {
protected:
    struct Session {
        std::string sid;
        std::string userid;
    };

    MessageCentreTest() {
        unsetenv("TENDRIL_OFFLINE");
        PictureMemoryCache::shared().clear();
        screen_.clock().setWallSeconds(realNow_);
        app_.markRoute<MyPhotoDetailRoute>("MyPhotoDetail");
        app_.markRoute<AttentionPhotoDetailRoute>("AttentionPhotoDetail");
        app_.markRoute<FriendInfoRoute>("FriendInfo");
        app_.markRoute<RenderRoute>("Render");
    }
    ~MessageCentreTest() override {
        platform::WorkerPool::shared().waitIdle();
        platform::AlertQueue::shared().clear();
        unsetenv("TENDRIL_OFFLINE");
        PictureMemoryCache::shared().clear();
    }

    // A session of `userName` that leaves the login state alone.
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
        me_ = session(userName);
        LoginState state;
        state.setSid(me_.sid);
        state.setUserid(me_.userid);
        state.setUsername(userName);
        state.synchronize();
        return me_;
    }
    // A call made by `who`; the signed-in session is back afterwards.
    ServiceReply as(const Session& who, const std::string& key,
                    const std::vector<std::pair<std::string, std::string>>& fields = {}) {
        LoginState state;
        state.setSid(who.sid);
        state.setUserid(who.userid);
        ServiceCall request(key);
        for (const auto& [name, value] : fields) request.field(name, value);
        ServiceReply reply = request.startSynchronous();
        state.setSid(me_.sid);
        state.setUserid(me_.userid);
        return reply;
    }

    // Statements on the service's own database.
    template <typename... Values> void serviceSql(const std::string& sql, const Values&... values) {
        service_.context().database.lease()->run(sql, values...);
    }
    template <typename... Values>
    std::int64_t serviceNumber(const std::string& sql, const Values&... values) {
        return service_.context().database.lease()->scalar(sql, values...).value_or(-1);
    }
    // A record's identifier as the service's database keeps it.
    static std::int64_t idOf(const std::string& text) { return static_cast<std::int64_t>(std::stoll(text)); }
    // The newest photo of `owner`.
    std::string newestPhotoOf(const Session& owner) {
        return std::to_string(
            serviceNumber("SELECT MAX(id) FROM photos WHERE userid = ?", idOf(owner.userid)));
    }

    Database database() { return Database(app_.storeStack()); }

    // Shows the message centre at the bottom of a navigation stack and waits for its first page.
    MessageViewController& open() {
        centre_ = std::make_shared<MessageViewController>();
        navigation_ = std::make_shared<platform::NavigationController>(centre_);
        screen_.show(navigation_);
        screen_.advance(0.5);
        EXPECT_TRUE(waitFor([&] { return !centre_->isLoading(MessageViewController::blessList); }));
        return *centre_;
    }
    // Shows the notices and waits for them.
    void openNotices() {
        ASSERT_TRUE(screen_.tap(centre_->noticeTab()));
        ASSERT_TRUE(waitFor([&] { return !centre_->isLoading(MessageViewController::noticeList); }));
    }

    // Waits in real time for the request queue's answers to come back.
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        const bool finished =
            platform::RunLoop::main().runUntil(done, platform::RunLoopMode::Default, seconds);
        screen_.advance(0.5);
        return finished;
    }
    bool waitForList(int list) {
        return waitFor([&] { return !centre_->isLoading(list); });
    }

    // The cell of `row` after scrolling it into view.
    template <class Cell> Cell* cellAt(int list, int row) {
        auto& table = centre_->table(list);
        table.scrollToRow({0, row}, false);
        screen_.settle();
        return dynamic_cast<Cell*>(table.cellForRow({0, row}));
    }
    std::string topName() const {
        auto* top = navigation_ ? navigation_->topViewController() : nullptr;
        return top ? top->className() : "";
    }

    const double realNow_ = platform::Date::now().secondsSince1970;
    Session me_;
    LocalService service_;
    ScreenTestApp app_{service_.base()};
    platform::ScreenTester screen_;
    std::shared_ptr<MessageViewController> centre_;
    std::shared_ptr<platform::NavigationController> navigation_;
};

} // namespace tendril::testing
