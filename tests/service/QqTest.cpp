/*
 * Drives the QQ emulator that the service serves, step by step as a client does, then checks the
 * service's QQ sign-in endpoints against the identities it hands out. authorisePage and nextPage
 * fetch the emulator's authorise page. authorise follows the page's automatic refresh to the
 * confirming address, takes the token from the redirect's fragment, trades it for an open id
 * through "me" and reads the profile. The tests pass that token and open id to loginbyqq,
 * registerbyqq and bindaccountbyqq, and read stored tokens and user counts straight from the
 * database. A subclass reruns the authorise page with the service listening on all addresses.
 */
#include "Replies.h"
#include "ServiceFixture.h"

namespace tendril::service::testing {
namespace {

// The QQ platform's stand-in and the service's QQ sign-in endpoints.
class QqTest : public ServiceFixture {
protected:
    // Filled in by authorise in step order: the token from the redirect, the open id from "me",
    // then nickname and figureurl from the profile. A step that gets no reply leaves the later
    // fields empty.
    struct Authorised {
        std::string token;
        std::string openid;
        std::string nickname;
        std::string figureurl;
    };

    // The emulator's page for `query`: its status and, on a redirect, where it points.
    std::pair<int, std::string> authorisePage(const std::string& query) {
        auto page = client().Get(("/qq/oauth2.0/authorize?response_type=token&" + query).c_str());
        if (!page) {
            ADD_FAILURE() << "no reply to " << query;
            return {0, ""};
        }
        return {page->status, page->get_header_value("Location")};
    }

    // The address the first page goes on to by itself (its refresh), entities decoded.
    std::string nextPage(const std::string& query) {
        auto page = client().Get(("/qq/oauth2.0/authorize?response_type=token&" + query).c_str());
        if (!page) return "";
        EXPECT_EQ(page->status, 200) << query;
        EXPECT_NE(page->body.find("<title>QQ帐号授权</title>"), std::string::npos);
        // The address sits in the meta refresh after `content="2;url=`, which is 15 characters
        // long, hence the offset below; the value ends at the next quote.
        std::size_t at = page->body.find("content=\"2;url=");
        if (at == std::string::npos) return "";
        at += 15;
        std::string next = page->body.substr(at, page->body.find('"', at) - at);
        // The page writes & in the address as &amp;, and each one is turned back. The search goes
        // on from one past the replaced character, so "a&amp;b&amp;c" becomes "a&b&c".
        for (std::size_t amp = next.find("&amp;"); amp != std::string::npos;
             amp = next.find("&amp;", amp + 1))
            next.replace(amp, 5, "&");
        return next;
    }

    // Authorises (the page, then the address it goes on to), asks "me" and reads the
    // profile, as the client does.
    Authorised authorise(const std::string& extra = "qquser=tester") {
        std::string next =
            nextPage("client_id=100289184&redirect_uri=www.qarto.com&scope=get_user_info&" + extra);
        EXPECT_EQ(next.rfind("/qq/oauth2.0/authorize?", 0), 0u) << next;
        EXPECT_NE(next.find("confirm=1"), std::string::npos) << next;
        auto confirmed = client().Get(next.c_str());
        EXPECT_TRUE(confirmed);
        if (!confirmed) return {};
        int status = confirmed->status;
        std::string location = confirmed->get_header_value("Location");
        EXPECT_EQ(status, 302);
        EXPECT_EQ(location.rfind("http://www.qarto.com#access_token=", 0), 0u) << location;
        EXPECT_NE(location.find("&expires_in=7776000"), std::string::npos) << location;
        Authorised result;
        // The first "=" in the location closes "access_token", so from
        // "…#access_token=abc&expires_in=…" these two steps keep "abc".
        result.token = location.substr(location.find('=') + 1);
        result.token = result.token.substr(0, result.token.find('&'));

        auto me = client().Get(("/qq/oauth2.0/me?access_token=" + result.token).c_str());
        EXPECT_TRUE(me);
        if (!me) return result;
        const std::string& body = me->body;
        // "me" answers as JSONP: "callback( " (10 bytes) before the object and " );\n" after it.
        // The substring from offset 10 with length size - 13 keeps the object plus one trailing
        // space for the parser.
        EXPECT_EQ(body.rfind("callback( ", 0), 0u) << body;
        EXPECT_EQ(body.substr(body.size() - 4), " );\n");
        result.openid = parse(body.substr(10, body.size() - 13))["openid"].textOr("");
        EXPECT_EQ(result.openid.size(), 32u);

        auto profile = client().Get(("/qq/user/get_user_info?access_token=" + result.token +
                                     "&oauth_consumer_key=100289184&openid=" + result.openid + "&format=json")
                                        .c_str());
        EXPECT_TRUE(profile);
        if (!profile) return result;
        JsonValue user = parse(profile->body);
        EXPECT_EQ(user["ret"].intValue(), 0);
        result.nickname = user["nickname"].textOr("");
        result.figureurl = user["figureurl"].textOr("");
        return result;
    }

    // Sends the four fields as the client sends them; tests that need a different token or
    // nickname call the endpoint directly.
    JsonValue loginByQq(const Authorised& qq) {
        return call("loginbyqq", {{"openid", qq.openid},
                                  {"accessToken", qq.token},
                                  {"qqnickname", qq.nickname},
                                  {"avatar", qq.figureurl}});
    }

    // Gives -1 when the count query yields no value, so a failed query never equals a real count.
    std::int64_t accounts() {
        return context().database.lease()->scalar("SELECT COUNT(*) FROM users").value_or(-1);
    }
};

TEST_F(QqTest, AnUnboundIdentityIsToldSoAndRegistersItsOwnAccount) {
    Authorised qq = authorise();
    EXPECT_EQ(qq.nickname, "tester");

    // A real open id paired with a token the emulator never issued is refused with code 0.
    JsonValue forged = call(
        "loginbyqq", {{"openid", qq.openid}, {"accessToken", "forged"}, {"qqnickname", "x"}, {"avatar", ""}});
    EXPECT_EQ(forged["code"].intValue(), 0);

    // No account appears behind the user's back: the distinct code sends the client to the
    // completion screen instead.
    std::int64_t before = accounts();
    JsonValue unbound = loginByQq(qq);
    EXPECT_EQ(unbound["code"].intValue(), qqNotBoundCode);
    EXPECT_EQ(qqNotBoundCode, 2003001); // the client's LoginByQQ code: keep both in step
    EXPECT_FALSE(unbound["message"].textOr("").empty());
    EXPECT_FALSE(unbound.contains("sid"));
    EXPECT_EQ(accounts(), before);

    // Registering from the completion screen creates the account under the chosen username and
    // binds the open id to it; that first sign-in is marked firstLogin true.
    JsonValue registered = call("registerbyqq", {{"openid", qq.openid},
                                                 {"accessToken", qq.token},
                                                 {"avatar", qq.figureurl},
                                                 {"qqnickname", qq.nickname},
                                                 {"username", "qq_tester"}});
    ASSERT_EQ(registered["code"].intValue(), 1) << registered["message"].textOr("");
    EXPECT_EQ(registered["firstLogin"].textOr(""), "true");
    EXPECT_EQ(registered["username"].textOr(""), "qq_tester");

    // The same identity now signs straight in to the account just made.
    JsonValue again = loginByQq(qq);
    ASSERT_EQ(again["code"].intValue(), 1) << again["message"].textOr("");
    EXPECT_EQ(again["userid"].textOr(""), registered["userid"].textOr("-"));
    EXPECT_TRUE(again.contains("babyid"));
}

TEST_F(QqTest, AnIdentityBoundToAnExistingAccountSignsInToIt) {
    Account alice = registerAccount("alice_01");
    Authorised qq = authorise("qquser=alice");
    // The password is the last field so the retry below can swap it in place; secret99 is the
    // password registerAccount gives every account.
    Fields bind{{"openid", qq.openid},       {"accessToken", qq.token}, {"avatar", qq.figureurl},
                {"qqnickname", qq.nickname}, {"username", "alice_01"},  {"password", "wrong-one"}};
    // A wrong password binds nothing, so the identity still gets the not-bound code.
    EXPECT_EQ(call("bindaccountbyqq", bind)["code"].intValue(), 0);
    EXPECT_EQ(loginByQq(qq)["code"].intValue(), qqNotBoundCode);
    bind.back().second = "secret99";
    ASSERT_EQ(call("bindaccountbyqq", bind)["code"].intValue(), 1);
    JsonValue signedIn = loginByQq(qq);
    ASSERT_EQ(signedIn["code"].intValue(), 1);
    EXPECT_EQ(signedIn["userid"].textOr(""), alice.userid);
    EXPECT_EQ(signedIn["firstLogin"].textOr(""), "false");
}

TEST_F(QqTest, AnExpiredTokenNoLongerSignsIn) {
    Authorised qq = authorise();
    // Expiring every stored token in the database, with no waiting, makes the otherwise valid
    // token fail at sign-in.
    context().database.lease()->run("UPDATE qq_tokens SET expires = 0");
    JsonValue reply = loginByQq(qq);
    EXPECT_EQ(reply["code"].intValue(), 0);
    EXPECT_EQ(reply["message"].textOr(""), "QQ授权已失效，请重新登录");
}

TEST_F(QqTest, NicknamesAreCutAtWholeCharacters) {
    // Seventeen three-byte characters, 51 bytes in all. The emulator keeps at most 48 bytes, so 16
    // characters survive. After a one-byte "x" only 15 fit (1 + 45 = 46), because a sixteenth
    // would make 49.
    const std::string seventeen = "宝宝宝宝宝宝宝宝宝宝宝宝宝宝宝宝宝"; // 51 bytes
    // Invalid UTF-8 in the nickname falls back to the qquser name (a3). Invalid bytes in qquser
    // with no nickname give the emulator's default nickname. With no nickname parameter, the
    // qquser name is cut the same way, to 3 + 45 bytes.
    struct Case {
        std::string query, nickname;
    } cases[] = {
        {"qquser=a1&nickname=" + httplib::detail::encode_query_param(seventeen), seventeen.substr(0, 48)},
        {"qquser=a2&nickname=" + httplib::detail::encode_query_param("x" + seventeen),
         "x" + seventeen.substr(0, 45)},
        {"qquser=a3&nickname=%FF%FEab", "a3"},
        {"qquser=%FF%FE", "QQ宝妈"},
        {"qquser=" + httplib::detail::encode_query_param("五" + seventeen), "五" + seventeen.substr(0, 45)},
    };
    for (const Case& c : cases) EXPECT_EQ(authorise(c.query).nickname, c.nickname) << c.query;
}

TEST_F(QqTest, TheEmulatorRefusesUnknownClientsAndRedirects) {
    for (const char* query :
         {"client_id=1&redirect_uri=www.qarto.com", "client_id=100289184&redirect_uri=evil.example",
          "client_id=100289184&redirect_uri=http://www.qarto.com.evil.example"}) {
        // An unknown client id, a foreign redirect, and a host that only begins with the
        // registered one are all refused with 400.
        EXPECT_EQ(authorisePage(query).first, 400) << query;
    }
    // The application-scheme form of the registered address comes back in that scheme.
    auto [status, location] =
        authorisePage("client_id=100289184&redirect_uri=qqlogin100289184://www.qarto.com&confirm=1");
    ASSERT_EQ(status, 302);
    EXPECT_EQ(location.rfind("qqlogin100289184://www.qarto.com#access_token=", 0), 0u) << location;
    // An unknown token still gets a JSONP answer, but with no openid in it.
    auto me = client().Get("/qq/oauth2.0/me?access_token=nothing");
    ASSERT_TRUE(me);
    JsonValue answer = parse(me->body.substr(10, me->body.size() - 13));
    EXPECT_FALSE(answer.contains("openid"));
}

// A service listening beyond loopback serves no password-free QQ sign-in.
class QqOnAllAddressesTest : public QqTest {
protected:
    // Applied last in makeConfig, so this host stands whatever the defaults are.
    void configure(ServiceConfig& config) override { config.host = "0.0.0.0"; }
};

TEST_F(QqOnAllAddressesTest, TheAuthorisePageIsRefused) {
    // Both the first page and the confirming step it leads to get 403 with no Location, and no
    // token row is written.
    for (const char* step : {"", "&confirm=1"}) {
        auto [status, location] =
            authorisePage(std::string("client_id=100289184&redirect_uri=www.qarto.com&qquser=tester") + step);
        EXPECT_EQ(status, 403) << step;
        EXPECT_TRUE(location.empty());
    }
    EXPECT_EQ(context().database.lease()->scalar("SELECT COUNT(*) FROM qq_tokens").value_or(-1), 0);
}

} // namespace
} // namespace tendril::service::testing
