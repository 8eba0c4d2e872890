/*
 * Checks rules shared by the service's calls, driven over HTTP through ServiceFixture: application
 * credentials, sessions tied to their user, gzip replies, a request size cap, data kept across a
 * restart, schema upgrades on start, and session expiry. Each test registers its own accounts
 * through the fixture and judges the outcome by the JSON reply's code field. call, callAs and
 * client() reach the running service, while restart() and stop() rebuild or end it over the same
 * data folder. ExpiringSessionTest shortens the session lifetime through the fixture's configure
 * hook.
 */
#include "Schema.h"
#include "ServiceFixture.h"

#include <thread>
#include <zlib.h>

namespace tendril::service::testing {
namespace {

class ConventionsTest : public ServiceFixture {};

TEST_F(ConventionsTest, RefusesWrongApplicationCredentials) {
    // Three refused pairs: the appid the other tests use with a wrong token, an unknown appid with
    // the token the other tests send, and both empty; each must get 100001 and a non-empty
    // message.
    for (auto [appid, token] :
         {std::pair{"tendril-ios", "wrong"}, std::pair{"other", "5f1c0e7a9b3d4e21"}, std::pair{"", ""}}) {
        // The username and password play no part: the expected code is the credential failure,
        // whatever a login would answer.
        httplib::Params params{{"appid", appid}, {"token", token}, {"username", "nobody"}, {"password", "x"}};
        auto result = client().Post("/api/login", params);
        ASSERT_TRUE(result);
        JsonValue reply = parse(result->body);
        EXPECT_EQ(reply["code"].intValue(), 100001) << appid << "/" << token;
        EXPECT_FALSE(reply["message"].textOr("").empty());
    }
}

TEST_F(ConventionsTest, SessionMustMatchTheUser) {
    Account alice = registerAccount("alice_01");
    Account bob = registerAccount("bob_0001");
    // A session counts only with the userid it was issued to, so an account's sid with another
    // userid, an empty sid and an unknown sid all get 160432131, the code ExpiringSessionTest
    // expects for an expired session.
    struct Case {
        std::string sid, userid;
        long long code;
    } cases[] = {
        {alice.sid, alice.userid, 1},  {alice.sid, bob.userid, 160432131},
        {"", alice.userid, 160432131}, {"deadbeef", alice.userid, 160432131},
        {bob.sid, bob.userid, 1},
    };
    for (const Case& c : cases) {
        JsonValue reply = call("getblessnewcount", {{"sid", c.sid}, {"userid", c.userid}});
        EXPECT_EQ(reply["code"].intValue(), c.code) << c.sid << " " << c.userid;
    }
}

TEST_F(ConventionsTest, RepliesAreGzippedWhenAccepted) {
    Account alice = registerAccount("alice_01");
    // A small reply goes out plain: the gzip wrapper would cost about what it saves.
    httplib::Headers headers{{"Accept-Encoding", "gzip, deflate"}};
    httplib::Client raw("127.0.0.1", port());
    // With decompression off the body stays as sent, so Content-Encoding and the gzip bytes can be
    // checked directly.
    raw.set_decompress(false);
    httplib::Params small{{"appid", "tendril-ios"},
                          {"token", "5f1c0e7a9b3d4e21"},
                          {"sid", alice.sid},
                          {"userid", alice.userid}};
    auto plainSmall = raw.Post("/api/getblessnewcount", headers, small);
    ASSERT_TRUE(plainSmall);
    EXPECT_TRUE(plainSmall->get_header_value("Content-Encoding").empty());
    EXPECT_EQ(parse(plainSmall->body)["code"].intValue(), 1);

    // Three photos make the list reply large enough to be compressed.
    for (int i = 0; i < 3; ++i) publish(alice);
    httplib::Params params{{"appid", "tendril-ios"}, {"token", "5f1c0e7a9b3d4e21"}, {"sid", alice.sid},
                           {"userid", alice.userid}, {"pageoffset", "1"},           {"hitperpage", "20"}};
    auto result = raw.Post("/api/getphotolist", headers, params);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Encoding"), "gzip");
    std::string body = result->body;
    ASSERT_GE(body.size(), 2u);
    // 0x1f 0x8b are the two bytes a gzip stream starts with.
    EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(body[1]), 0x8b);
    // The buffer is fixed at 64 KiB; a reply that inflates larger stops short of Z_STREAM_END and
    // fails the check below.
    std::string inflated(64 * 1024, '\0');
    z_stream stream{};
    // Window bits 15 + 16 tell zlib to expect a gzip header and trailer rather than a plain zlib
    // stream.
    ASSERT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(body.data());
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(inflated.data());
    stream.avail_out = static_cast<uInt>(inflated.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    // total_out counts the bytes produced, so the resize drops the unused zeros before parsing.
    inflated.resize(stream.total_out);
    inflateEnd(&stream);
    EXPECT_EQ(parse(inflated)["total"].intValue(), 3);

    // Without the header the same call answers plain JSON.
    auto plain = raw.Post("/api/getphotolist", params);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->get_header_value("Content-Encoding").empty());
    EXPECT_EQ(parse(plain->body)["code"].intValue(), 1);
}

TEST_F(ConventionsTest, OversizedRequestsAreRefused) {
    Account alice = registerAccount("alice_01");
    // The body overshoots maxRequestBytes by 1024 bytes and is not even form fields; the expected
    // answer is HTTP status 413 rather than a JSON code.
    std::string huge(context().config.maxRequestBytes + 1024, 'x');
    auto result = client().Post("/api/feedback", huge, "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
}

TEST_F(ConventionsTest, DataSurvivesARestart) {
    Account alice = registerAccount("alice_01");
    std::string photoid = publish(alice);
    restart();
    // registflg and the spaces around the username are sent as well, and the login must still
    // answer 1 after the restart.
    JsonValue login =
        call("login", {{"registflg", "1"}, {"username", " alice_01 "}, {"password", "secret99"}});
    ASSERT_EQ(login["code"].intValue(), 1);
    // A new Account is built from this login's reply so later calls use the sid it issued.
    Account again{"alice_01", login["sid"].textOr(""), login["userid"].textOr("")};
    JsonValue list = callAs(again, "getphotolist", {{"pageoffset", "1"}, {"hitperpage", "20"}});
    ASSERT_EQ(list["total"].intValue(), 1);
    EXPECT_EQ(list["searchresult"][0]["photoid"].textOr(""), photoid);
    // bigphotourl is absolute; cutting off base() leaves the path the fixture's client can
    // request, and status 200 shows the stored picture survived the restart too.
    auto picture =
        client().Get(list["searchresult"][0]["bigphotourl"].textOr("").substr(base().size()).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
}

// Every start brings an older schema up to date, in one transaction, and refuses a schema
// written by a newer service rather than guess at it.
TEST_F(ConventionsTest, AnOlderSchemaIsUpgradedAndANewerOneRefused) {
    registerAccount("alice_01", false);
    {
        // The lease is scoped so the connection is handed back before restart().
        auto db = context().database.lease();
        // Dropping failed_since and setting version 1 stands for an older schema; restart() must
        // bring the version back to schemaVersion().
        db->execute("ALTER TABLE users DROP COLUMN failed_since");
        db->execute("UPDATE schema_version SET version = 1");
    }
    restart();
    EXPECT_EQ(context().database.lease()->scalar("SELECT version FROM schema_version"), schemaVersion());
    // Wrong and right logins must still behave on the upgraded users table.
    EXPECT_EQ(call("login", {{"username", "alice_01"}, {"password", "wrong-one"}})["code"].intValue(), 0);
    EXPECT_EQ(call("login", {{"username", "alice_01"}, {"password", "secret99"}})["code"].intValue(), 1);

    // A version one past schemaVersion() stands for a newer service; after stop(), building a
    // TendrilService on the same config must throw runtime_error.
    context().database.lease()->run("UPDATE schema_version SET version = ?", schemaVersion() + 1);
    stop();
    EXPECT_THROW(TendrilService refused(makeConfig()), std::runtime_error);
}

class ExpiringSessionTest : public ServiceFixture {
    // A 0.3 s lifetime lets the 400 ms sleep below expire a session that answered 1 just before.
    void configure(ServiceConfig& config) override { config.sessionLifetimeSeconds = 0.3; }
};

TEST_F(ExpiringSessionTest, AnExpiredSessionAnswersTheLoginExpiredCode) {
    Account alice = registerAccount("alice_01", false);
    EXPECT_EQ(callAs(alice, "bindstatus", {})["code"].intValue(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    JsonValue reply = callAs(alice, "bindstatus", {});
    EXPECT_EQ(reply["code"].intValue(), 160432131);
    EXPECT_FALSE(reply["message"].textOr("").empty());
}

} // namespace
} // namespace tendril::service::testing
