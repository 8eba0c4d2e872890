/*
 * Checks the two calls that read and clear the new-blessing badge. Each test points their endpoint
 * keys at the loopback server from ApiTest and then calls the static BlessNewCount methods. The
 * reply code, the counter, the sent form fields and the failure alert are each checked in turn.
 * The last test makes the call on a worker thread and passes its result back through the main run
 * loop.
 */
#include "ApiTestSupport.h"

#include "net/BlessNewCount.h"

namespace tendril::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class BlessNewCountTest : public ApiTest {};

TEST_F(BlessNewCountTest, BadgeCountOnlyForSuccessWithNewBlessings) {
    struct Case {
        std::string body;
        std::optional<long long> badge;
    };
    // A badge appears only when code is 1 and newcount is above 0, with either value sent as a
    // number or a string. A zero, a missing count, a failing code or a body that is not JSON all
    // give no badge.
    const Case cases[] = {
        {R"({"code":1,"newcount":3})", 3},
        {R"({"code":"1","newcount":"12"})", 12},
        {R"({"code":1,"newcount":0})", std::nullopt},
        {R"({"code":1})", std::nullopt},
        {R"({"code":0,"newcount":5})", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& test : cases) {
        // Every case points the same key and path at a new body. Each expectation therefore
        // depends on the latest route being the one served.
        answer("URL_GETBLESSNEWCOUNT", "/api/getblessnewcount", test.body);
        EXPECT_EQ(BlessNewCount::getBlessNewCount(), test.badge) << test.body;
    }
}

TEST_F(BlessNewCountTest, BothCallsSendExactlyTheFourCommonFields) {
    signIn("S-9", "77");
    answer("URL_GETBLESSNEWCOUNT", "/api/getblessnewcount", R"({"code":1,"newcount":1})");
    answer("URL_UPDATEBLESSNEWFLAG", "/api/updateblessnewflag", R"({"code":1})");
    BlessNewCount::getBlessNewCount();
    EXPECT_TRUE(BlessNewCount::updateBlessNewFlag().succeeded());
    auto requests = server_.requests();
    // The order of the expected fields matters: appid and token come first, then the signed-in sid
    // and userid.
    ASSERT_EQ(requests.size(), 2u);
    Fields expected{{"appid", platform::Bundle::main().localizedString("APPID")},
                    {"token", platform::Bundle::main().localizedString("TOKEN")},
                    {"sid", "S-9"},
                    {"userid", "77"}};
    EXPECT_EQ(requests[0].path, "/api/getblessnewcount");
    EXPECT_EQ(requests[0].formFields(), expected);
    EXPECT_EQ(requests[1].path, "/api/updateblessnewflag");
    EXPECT_EQ(requests[1].formFields(), expected);
}

TEST_F(BlessNewCountTest, MarkAsReadFailureCarriesTheAlert) {
    answer("URL_UPDATEBLESSNEWFLAG", "/api/updateblessnewflag",
           R"({"code":160432131,"message":"登录已过期"})");
    auto reply = BlessNewCount::updateBlessNewFlag();
    EXPECT_FALSE(reply.succeeded());
    EXPECT_EQ(reply.failureAlert().message, "登录已过期");
    // The alert's tag is the reply code, here compared with loginExpiredCode.
    EXPECT_EQ(reply.failureAlert().tag, loginExpiredCode);
}

TEST_F(BlessNewCountTest, MarkAsReadRunsFromAWorkerThread) {
    answer("URL_UPDATEBLESSNEWFLAG", "/api/updateblessnewflag", R"({"code":1})");
    std::optional<bool> succeeded;
    // The worker only makes the call. The optional is written by a closure posted to the main run
    // loop, so only the main thread touches it.
    std::thread worker([&succeeded] {
        bool ok = BlessNewCount::updateBlessNewFlag().succeeded();
        platform::RunLoop::main().post([&succeeded, ok] { succeeded = ok; });
    });
    // runUntil pumps the main run loop until the value arrives, with a limit of 5. The worker is
    // joined before its result is read.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return succeeded.has_value(); },
                                                   platform::RunLoopMode::Default, 5));
    worker.join();
    EXPECT_TRUE(*succeeded);
}

} // namespace
} // namespace tendril::testing
