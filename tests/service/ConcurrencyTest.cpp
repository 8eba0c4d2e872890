// Calls that run side by side: attempts counted exactly, nothing lost, no client able to
// hold up the others, and a write-ahead log that stays bounded.
#include "RawConnection.h"
#include "ServiceFixture.h"

#include <atomic>
#include <filesystem>
#include <sqlite3.h>
#include <thread>

namespace tendril::service::testing {
namespace {

class ConcurrencyTest : public ServiceFixture {
protected:
    httplib::Params params(const Account& account, Fields fields) {
        httplib::Params all{{"appid", context().config.appid}, {"token", context().config.token}};
        if (!account.sid.empty()) {
            all.emplace("sid", account.sid);
            all.emplace("userid", account.userid);
        }
        for (auto& [key, value] : fields) all.emplace(key, value);
        return all;
    }

    // Runs `work(thread)` on `threads` threads that start together.
    template <typename Work> void together(int threads, Work work) {
        std::atomic<int> waiting{threads};
        std::vector<std::thread> running;
        for (int i = 0; i < threads; ++i) {
            running.emplace_back([&, i] {
                --waiting;
                while (waiting.load() > 0) std::this_thread::yield();
                work(i);
            });
        }
        for (std::thread& thread : running) thread.join();
    }

    std::filesystem::path database() const { return folderPath() / "tendril-service.sqlite"; }
    std::filesystem::path log() const { return folderPath() / "tendril-service.sqlite-wal"; }
    std::filesystem::path folderPath() const { return service().context().config.dataFolder; }
};

TEST_F(ConcurrencyTest, GuessesSentTogetherAreCheckedNoMoreOftenThanTheLimit) {
    registerAccount("alice_01", false);
    together(20, [&](int) {
        httplib::Client own("127.0.0.1", port());
        own.Post("/api/login", params({}, {{"username", "alice_01"}, {"password", "wrong-one"}}));
    });
    EXPECT_LE(context().passwordChecks.load(), context().config.loginAttemptLimit);
    EXPECT_EQ(call("login", {{"username", "alice_01"}, {"password", "secret99"}})["code"].intValue(), 0);
}

TEST_F(ConcurrencyTest, BlessingsFromManyConnectionsAreAllKept) {
    Account owner = registerAccount("owner_01");
    std::string photoid = publish(owner);
    std::vector<Account> visitors;
    for (int i = 0; i < 4; ++i) visitors.push_back(registerAccount("visitor" + std::to_string(i)));
    constexpr int perVisitor = 15;
    std::atomic<int> accepted{0};
    together(4, [&](int i) {
        httplib::Client own("127.0.0.1", port());
        for (int n = 0; n < perVisitor; ++n) {
            auto result =
                own.Post("/api/bless", params(visitors[i], {{"photoid", photoid}, {"blessdesc", "好"}}));
            if (result && parse(result->body)["code"].intValue() == 1) ++accepted;
        }
    });
    EXPECT_EQ(accepted.load(), 4 * perVisitor);
    EXPECT_EQ(callAs(owner, "getblesslistbyphoto", {{"photoid", photoid}})["total"].intValue(),
              4 * perVisitor);
    EXPECT_EQ(callAs(owner, "getblessnewcount", {})["newcount"].intValue(), 4 * perVisitor);
}

// Between calls no connection of the service may keep a snapshot open: a checkpoint that
// waits for readers must get through and empty the log.
TEST_F(ConcurrencyTest, AnIdleServiceHoldsNoSnapshot) {
    if (onPostgres()) GTEST_SKIP() << "about SQLite's write-ahead log";
    Account owner = registerAccount("owner_01");
    Account visitor = registerAccount("visitor1");
    std::string photoid = publish(owner);
    callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", "好"}});
    callAs(visitor, "like", {{"photoid", photoid}});
    callAs(owner, "getphotolist", {{"pageoffset", "1"}});
    callAs(owner, "getblesslistbyphoto", {{"photoid", photoid}});
    callAs(owner, "getphotodetail", {{"photoid", photoid}});
    call("login", {{"username", "owner_01"}, {"password", "wrong-one"}});
    call("checkusername", {{"username", "owner_01"}});

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &raw), SQLITE_OK);
    // Reading once makes the connection see the log.
    ASSERT_EQ(sqlite3_exec(raw, "SELECT COUNT(*) FROM users", nullptr, nullptr, nullptr), SQLITE_OK);
    int logFrames = -1, copied = -1;
    int rc = sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
    sqlite3_close(raw);
    EXPECT_EQ(rc, SQLITE_OK) << "a connection of the service still holds a snapshot";
    EXPECT_EQ(std::filesystem::file_size(log()), 0u);
}

TEST_F(ConcurrencyTest, SustainedWritesKeepTheLogBounded) {
    if (onPostgres()) GTEST_SKIP() << "about SQLite's write-ahead log";
    Account owner = registerAccount("owner_01");
    std::string photoid = publish(owner);
    std::atomic<bool> running{true};
    std::atomic<std::uintmax_t> largest{0};
    std::atomic<int> writes{0};
    std::thread watcher([&] {
        while (running) {
            std::error_code ignored;
            std::uintmax_t size = std::filesystem::file_size(log(), ignored);
            if (!ignored && size > largest) largest = size;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    together(4, [&](int i) {
        httplib::Client own("127.0.0.1", port());
        for (int n = 0; n < 20000 && std::chrono::steady_clock::now() < until; ++n) {
            if (i == 0)
                own.Post("/api/getphotolist", params(owner, {{"pageoffset", "1"}}));
            else if (own.Post("/api/bless",
                              params(owner, {{"photoid", photoid}, {"blessdesc", std::string(600, 'a')}})))
                ++writes;
        }
    });
    running = false;
    watcher.join();
    EXPECT_GT(writes.load(), 100);
    // The log starts again past 8 MB; writers that commit while that waits for readers add
    // to it, and the file shrinks only at the next start, so a loaded machine sees more. A
    // log that is never started again passes 50 MB in this run on an idle one.
    EXPECT_LT(largest.load(), 32u * 1024 * 1024) << writes.load() << " writes";
}

class SlowClientTest : public ServiceFixture {
    void configure(ServiceConfig& config) override {
        config.threads = 8;
        config.readTimeoutSeconds = 1;
        config.keepAliveSeconds = 1;
    }
};

// Connections that send half a request, and kept-alive ones that send nothing more, take
// every worker; a new client must still be answered once their time-outs pass.
TEST_F(SlowClientTest, SlowAndIdleConnectionsDoNotStallOthers) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 5; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port()));
        ASSERT_TRUE(slow.back()->send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-"));
    }
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", port()));
        idle.back()->set_keep_alive(true);
        ASSERT_TRUE(idle.back()->Get("/download"));
    }
    httplib::Client fresh("127.0.0.1", port());
    fresh.set_connection_timeout(4, 0);
    fresh.set_read_timeout(4, 0);
    httplib::Params login{{"appid", context().config.appid},
                          {"token", context().config.token},
                          {"username", "nobody_01"},
                          {"password", "secret99"}};
    auto result = fresh.Post("/api/login", login);
    ASSERT_TRUE(result) << "no answer while slow clients held the workers";
    EXPECT_EQ(parse(result->body)["code"].intValue(), 0);
    // The half-sent requests were answered as bad and dropped, not left waiting.
    for (auto& connection : slow) {
        std::string answer = connection->receive(std::chrono::seconds(3), std::chrono::seconds(3));
        EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 400", 0) == 0) << answer;
    }
}

} // namespace
} // namespace tendril::service::testing
