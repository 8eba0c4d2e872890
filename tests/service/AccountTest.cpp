/*
 * Exercises the service's account calls over HTTP through ServiceFixture: registration rules,
 * uniqueness of names and emails, the login reply, lockout after wrong passwords, name
 * suggestions, baby profiles, avatar upload and the version lookup. Each test creates the accounts
 * it uses, either through registerWith, which posts the register call with the fields a
 * registration sends, or through the fixture's registerAccount. Replies are JSON envelopes in
 * which code 1 marks success and a refusal carries a message, so most checks compare those two
 * fields, with lookups on missing keys falling back to the textOr default.
 */
#include "ServiceFixture.h"

#include <thread>

namespace tendril::service::testing {
namespace {

class AccountTest : public ServiceFixture {
protected:
    // Always sends registflg 1 with the three fields and returns the reply untouched, so tests can
    // read code and message.
    JsonValue registerWith(const std::string& username, const std::string& password,
                           const std::string& email) {
        return call("register",
                    {{"registflg", "1"}, {"username", username}, {"password", password}, {"email", email}});
    }
};

TEST_F(AccountTest, RegistrationFollowsTheClientsRules) {
    struct Case {
        std::string username, password, email, message;
    } cases[] = {
        {"", "secret99", "a@b.cn", "用户名不能为空"},
        {"abcde", "secret99", "a@b.cn", "用户名太短（6－16个字符以内）"},
        {"abcdefghijklmnopq", "secret99", "a@b.cn", "用户名太长（6－16个字符以内）"},
        {"宝宝妈妈宝宝妈妈宝", "secret99", "a@b.cn", "用户名太长（6－16个字符以内）"},
        {"abcdef", "", "a@b.cn", "密码不能为空"},
        {"abcdef", "12345", "a@b.cn", "密码太短（6个字符以上）"},
        {"abcdef", "secret99", "", "电子邮箱格式不正确"},
        {"abcdef", "secret99", "a@b.c", "电子邮箱格式不正确"},
        {"abcdef", "secret99", "a@b.community", "电子邮箱格式不正确"},
    };
    // Every case must be refused with its own message, with the name or email streamed after a
    // failed check to show which case broke. The expectations fit each Chinese character counting
    // two toward the 6–16 limit: nine give 18 and fail, three give 6 and pass.
    for (const Case& c : cases) {
        JsonValue reply = registerWith(c.username, c.password, c.email);
        EXPECT_NE(reply["code"].intValue(), 1) << c.username;
        EXPECT_EQ(reply["message"].textOr(""), c.message) << c.username << "/" << c.email;
    }
    // Three Chinese characters are six bytes and pass; sixteen bytes pass.
    EXPECT_EQ(registerWith("宝宝妈", "secret99", "m1@b.cn")["code"].intValue(), 1);
    // Sixteen letters pass while the seventeen-letter case fails, so the upper bound is inclusive;
    // each success uses a fresh email because a repeated one would be refused as taken.
    EXPECT_EQ(registerWith("abcdefghijklmnop", "secret99", "m2@b.cn")["code"].intValue(), 1);
}

TEST_F(AccountTest, UserNamesAndEmailsAreUnique) {
    // The later calls differ from this one only in letter case, so their refusals show names and
    // emails are compared without regard to case.
    ASSERT_EQ(registerWith("family01", "secret99", "one@example.com")["code"].intValue(), 1);
    JsonValue sameName = registerWith("FAMILY01", "secret99", "two@example.com");
    EXPECT_EQ(sameName["code"].intValue(), 0);
    EXPECT_EQ(sameName["message"].textOr(""), "用户名已存在");
    JsonValue sameMail = registerWith("family02", "secret99", "One@Example.com");
    EXPECT_EQ(sameMail["code"].intValue(), 0);
    EXPECT_EQ(sameMail["message"].textOr(""), "该邮箱已被注册");
}

TEST_F(AccountTest, LoginAnswersTheAccountValues) {
    Account alice = registerAccount("alice_01", false);
    // A successful login hands out a new sid rather than the one from registration, and answers
    // the account's values beside code 1.
    JsonValue first = call("login", {{"registflg", "1"}, {"username", "alice_01"}, {"password", "secret99"}});
    ASSERT_EQ(first["code"].intValue(), 1);
    EXPECT_TRUE(first["userid"].isNumber());
    // userid arrives as a JSON number, yet textOr still answers its text, which must equal the id
    // registerAccount kept.
    EXPECT_EQ(first["userid"].textOr(""), alice.userid);
    EXPECT_TRUE(first["status"].isNumber());
    EXPECT_EQ(first["firstLogin"].textOr(""), "true");
    EXPECT_EQ(first["albumEncryption"].textOr(""), "false");
    EXPECT_EQ(first["email"].textOr(""), "alice_01@example.com");
    // The default x would show if the key were missing, so this proves password is present and
    // empty.
    EXPECT_EQ(first["password"].textOr("x"), "");
    EXPECT_EQ(first["sid"].textOr("").size(), 64u);
    EXPECT_NE(first["sid"].textOr(""), alice.sid);
    // Only presence is checked for these keys, not their values.
    for (const char* key : {"photo", "babyid", "mobile"}) EXPECT_TRUE(first.contains(key)) << key;

    JsonValue baby = callAs(alice, "updatebabyinfo",
                            {{"nickname", "小小"}, {"birthday", "2012-01-01"}, {"gender", "female"}});
    ASSERT_EQ(baby["code"].intValue(), 1);
    JsonValue second =
        call("login", {{"registflg", "1"}, {"username", "alice_01"}, {"password", "secret99"}});
    EXPECT_EQ(second["firstLogin"].textOr(""), "false");
    // Different defaults on the two sides keep a babyid missing from both replies from passing as
    // two equal empty texts.
    EXPECT_EQ(second["babyid"].textOr(""), baby["babyid"].textOr("-"));
}

TEST_F(AccountTest, WrongPasswordsLockTheAccountForAWhile) {
    registerAccount("alice_01", false);
    // Five failed logins in a row are enough for the lock; each answers the shared wrong-password
    // text.
    for (int attempt = 0; attempt < 5; ++attempt) {
        JsonValue reply = call("login", {{"username", "alice_01"}, {"password", "wrong-one"}});
        EXPECT_EQ(reply["message"].textOr(""), "用户名或密码错误");
    }
    // Even the right password is refused now, in the words a wrong one or an unknown name
    // gets, so the answer does not tell whether the account exists.
    JsonValue locked = call("login", {{"username", "alice_01"}, {"password", "secret99"}});
    EXPECT_EQ(locked["code"].intValue(), 0);
    EXPECT_EQ(locked["message"].textOr(""), "用户名或密码错误");
    JsonValue unknown = call("login", {{"username", "nobody_01"}, {"password", "secret99"}});
    // The default - keeps two missing messages from counting as a match between the locked and
    // unknown replies.
    EXPECT_EQ(unknown["message"].textOr(""), locked["message"].textOr("-"));
}

TEST_F(AccountTest, ParallelWrongPasswordsAreAllCounted) {
    registerAccount("alice_01", false);
    std::vector<std::thread> attackers;
    // Six wrong logins from separate threads, each with its own client and connection, post
    // straight to /api/login with appid and token from the config; after every thread joins, even
    // the right password is refused, so failures arriving together were all counted.
    for (int i = 0; i < 6; ++i) {
        attackers.emplace_back([this] {
            httplib::Client own("127.0.0.1", port());
            httplib::Params params{{"appid", context().config.appid},
                                   {"token", context().config.token},
                                   {"username", "alice_01"},
                                   {"password", "wrong-one"}};
            own.Post("/api/login", params);
        });
    }
    for (std::thread& attacker : attackers) attacker.join();
    EXPECT_EQ(call("login", {{"username", "alice_01"}, {"password", "secret99"}})["code"].intValue(), 0);
}

TEST_F(AccountTest, EmptyFieldsAndUnknownUsersFail) {
    // A name of spaces is treated as empty and gets its own prompt, unlike the shared
    // wrong-password text.
    EXPECT_EQ(call("login", {{"username", "  "}, {"password", "x"}})["message"].textOr(""),
              "用户名不能为空，请输入");
    EXPECT_EQ(call("login", {{"username", "someone"}, {"password", ""}})["message"].textOr(""),
              "密码不能为空，请输入");
    EXPECT_EQ(call("login", {{"username", "someone"}, {"password", "x"}})["code"].intValue(), 0);
}

TEST_F(AccountTest, NameCheckRecommendsFreeNames) {
    registerAccount("babymama", false);
    EXPECT_EQ(call("checkusername", {{"username", "freename"}})["code"].intValue(), 1);
    JsonValue taken = call("checkusername", {{"username", "babymama"}});
    EXPECT_EQ(taken["code"].intValue(), 0);
    std::string recommend = taken["recommend"].textOr("");
    // The recommendation holds two names joined by a comma and each must be free; only the first
    // comma splits, so a further comma would stay in the second name and fail its check.
    auto comma = recommend.find(',');
    ASSERT_NE(comma, std::string::npos) << recommend;
    for (std::string name : {recommend.substr(0, comma), recommend.substr(comma + 1)})
        EXPECT_EQ(call("checkusername", {{"username", name}})["code"].intValue(), 1) << name;
}

TEST_F(AccountTest, BabyProfileIsCreatedThenChanged) {
    Account alice = registerAccount("alice_01", false);
    // A one-letter nickname is refused as too short, and no profile is made.
    JsonValue missing = callAs(alice, "updatebabyinfo", {{"nickname", "a"}, {"birthday", "2012-01-01"}});
    EXPECT_EQ(missing["message"].textOr(""), "宝宝昵称太短");
    JsonValue created = callAs(alice, "updatebabyinfo",
                               {{"nickname", "小小"}, {"birthday", "2012-01-01"}, {"gender", "female"}});
    ASSERT_EQ(created["code"].intValue(), 1);
    std::string babyid = created["babyid"].textOr("");
    // Passing babyid turns the call into a change of that profile; gender, left out here, keeps
    // its earlier value as the later read shows.
    JsonValue changed = callAs(alice, "updatebabyinfo",
                               {{"babyid", babyid},
                                {"nickname", "小小"},
                                {"birthday", "2012-01-01"},
                                {"birthweight", "3.5"},
                                {"birthheight", "50.00 cm"},
                                {"province", "北京"},
                                {"city", "北京"}});
    ASSERT_EQ(changed["code"].intValue(), 1);
    EXPECT_EQ(changed["babyid"].textOr(""), babyid);
    JsonValue info = callAs(alice, "getbabyinfo", {{"babyid", babyid}})["babyinfo"];
    EXPECT_EQ(info["babyid"].textOr(""), babyid);
    EXPECT_EQ(info["nickname"].textOr(""), "小小");
    EXPECT_EQ(info["gender"].textOr(""), "female");
    // Numbers keep the form they were sent in: 3.5 stays 3.5, not 3.50, and 50.00 cm is stored as
    // 50.00 with the unit text dropped.
    EXPECT_EQ(info["birthweight"].textOr(""), "3.5");
    EXPECT_EQ(info["birthheight"].textOr(""), "50.00");
    EXPECT_EQ(info["province"].textOr(""), "北京");
    for (const char* key : {"userid", "birthday", "city", "photourl", "photoquality", "datediff"})
        EXPECT_TRUE(info.contains(key)) << key;

    // Another account cannot change this baby.
    Account bob = registerAccount("bob_0001");
    // Bob names alice's babyid, so the change is refused.
    JsonValue refused = callAs(bob, "updatebabyinfo", {{"babyid", babyid}, {"nickname", "坏蛋"}});
    EXPECT_EQ(refused["code"].intValue(), 0);
}

TEST_F(AccountTest, AvatarUploadRequiresARealPicture) {
    Account alice = registerAccount("alice_01");
    JsonValue bad = upload(alice, "updatebabyinfo", {{"nickname", "宝宝"}}, "photo", "not a picture");
    EXPECT_EQ(bad["code"].intValue(), 0);
    JsonValue good = upload(alice, "updatebabyinfo", {{"nickname", "宝宝"}}, "photo", smallJpeg(200, 200));
    ASSERT_EQ(good["code"].intValue(), 1) << good["message"].textOr("");
    std::string url = callAs(alice, "getbabyinfo", {})["babyinfo"]["photourl"].textOr("");
    // rfind from position 0 can only match at the start, which makes this a starts-with test for
    // base() followed by /files/.
    ASSERT_EQ(url.rfind(base() + "/files/", 0), 0u) << url;
    // The picture is fetched by its path alone, base() cut off, through the fixture's client.
    auto picture = client().Get(url.substr(base().size()).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    auto decoded = decodeImage(picture->body, 1 << 20);
    ASSERT_TRUE(decoded);
    // A 200-pixel-wide upload comes back 180 pixels wide, so stored avatars are resized.
    EXPECT_EQ(decoded->image.width, 180);
}

TEST_F(AccountTest, StoreLookupAnswersTheConfiguredVersion) {
    auto lookup = client().Get("/appstore/lookup?id=588802125");
    ASSERT_TRUE(lookup);
    JsonValue reply = parse(lookup->body);
    ASSERT_EQ(reply["results"].size(), 1u);
    // Only the configured id gets an entry, carrying the configured version and release notes; any
    // other id gets an empty results array.
    EXPECT_EQ(reply["results"][0]["version"].textOr(""), "0.1.0");
    EXPECT_TRUE(reply["results"][0].contains("releaseNotes"));
    EXPECT_EQ(parse(client().Get("/appstore/lookup?id=1")->body)["results"].size(), 0u);
}

} // namespace
} // namespace tendril::service::testing
