/*
 * Exercises family membership, mobile binding with verification codes, phone-book matching and the
 * notices it raises, feedback threads and account settings, all through the service's JSON calls.
 * codeFor reads the code the service issued for a number from its /dev/verifycode endpoint, and
 * bind chains sendverifycode and verifycode with that code. Several checks depend on order: a
 * number must be bound before the phone book is matched, a code is refused once used or after
 * repeated misses, and binding or filling in baby info is what raises notices for contacts who
 * uploaded the number.
 */
#include "ServiceFixture.h"

namespace tendril::service::testing {
namespace {

class FamilyMobileTest : public ServiceFixture {
protected:
    std::string codeFor(const std::string& mobile) {
        auto result = client().Get(("/dev/verifycode?mobile=" + mobile).c_str());
        // A failed request yields an empty code rather than an error, so the caller notices only
        // through the verifycode reply.
        if (!result) return {};
        return parse(result->body)["verifycode"].textOr("");
    }
    void bind(const Account& account, const std::string& mobile) {
        // ASSERT in a void helper returns from bind alone: the test is marked failed but the
        // caller goes on with an unbound account.
        ASSERT_EQ(callAs(account, "sendverifycode", {{"mobile", mobile}})["code"].intValue(), 1);
        ASSERT_EQ(
            callAs(account, "verifycode", {{"mobile", mobile}, {"code", codeFor(mobile)}})["code"].intValue(),
            1);
    }
};

TEST_F(FamilyMobileTest, OwnerManagesTheFamily) {
    Account owner = registerAccount("owner_01");
    Account second = registerAccount("second01");
    Account third = registerAccount("third001");
    // addfamilyuser takes the other account's password, so a wrong one gets 0 and only the right
    // one links the accounts.
    EXPECT_EQ(callAs(owner, "addfamilyuser", {{"username", "second01"}, {"password", "wrong99"}})["code"]
                  .intValue(),
              0);
    ASSERT_EQ(callAs(owner, "addfamilyuser", {{"username", "second01"}, {"password", "secret99"}})["code"]
                  .intValue(),
              1);
    EXPECT_EQ(callAs(second, "addfamilyuser", {{"username", "third001"}, {"password", "secret99"}})["code"]
                  .intValue(),
              0)
        << "a member who is not the owner cannot add accounts";

    JsonValue family = callAs(second, "getfamilyuser", {})["familyusers"];
    ASSERT_EQ(family.size(), 2u);
    // Read by the member, the list puts the owner first with isowner 1 and the member second with
    // 0, and each entry carries an avatar field.
    EXPECT_EQ(family[0]["userid"].textOr(""), owner.userid);
    EXPECT_EQ(family[0]["isowner"].intValue(), 1);
    EXPECT_EQ(family[1]["isowner"].intValue(), 0);
    EXPECT_TRUE(family[1].contains("avatar"));

    // Deletion succeeds only when the owner removes an actual member: a member removing the owner,
    // the owner removing itself, and the owner removing an account whose add was refused all get
    // 0.
    EXPECT_EQ(callAs(second, "deletefamilyuser", {{"familyuserid", owner.userid}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(owner, "deletefamilyuser", {{"familyuserid", owner.userid}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(owner, "deletefamilyuser", {{"familyuserid", third.userid}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(owner, "deletefamilyuser", {{"familyuserid", second.userid}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(owner, "getfamilyuser", {})["familyusers"].size(), 1u);
}

TEST_F(FamilyMobileTest, MobileBindingWithCodes) {
    Account alice = registerAccount("alice_01");
    EXPECT_EQ(callAs(alice, "bindstatus", {})["status"].intValue(), 0);
    // The number goes in with dashes and bindstatus reports it digits-only; status moves from 0
    // with nothing bound to 1 once a code is sent, and to 2 once it is verified.
    ASSERT_EQ(callAs(alice, "sendverifycode", {{"mobile", "138-0013-8000"}})["code"].intValue(), 1);
    JsonValue pending = callAs(alice, "bindstatus", {});
    EXPECT_EQ(pending["status"].intValue(), 1);
    EXPECT_EQ(pending["mobile"].textOr(""), "13800138000");
    std::string code = codeFor("13800138000");
    ASSERT_EQ(code.size(), 6u);
    // Any six digits other than the real code will do: 000000 unless that is the code, then
    // 111111.
    std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_EQ(callAs(alice, "verifycode", {{"mobile", "13800138000"}, {"code", wrong}})["code"].intValue(),
              0);
    // The right code sent with another number is refused, so a code is tied to the number it was
    // issued for.
    EXPECT_EQ(callAs(alice, "verifycode", {{"mobile", "13900000000"}, {"code", code}})["code"].intValue(), 0);
    ASSERT_EQ(callAs(alice, "verifycode", {{"mobile", "13800138000"}, {"code", code}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "bindstatus", {})["status"].intValue(), 2);
    EXPECT_EQ(callAs(alice, "verifycode", {{"mobile", "13800138000"}, {"code", code}})["code"].intValue(), 0)
        << "a code works once";

    // The number is now taken.
    Account bob = registerAccount("bob_0001");
    // Once the number is bound, another account cannot even ask for a code for it.
    EXPECT_EQ(callAs(bob, "sendverifycode", {{"mobile", "13800138000"}})["code"].intValue(), 0);

    ASSERT_EQ(callAs(alice, "canclebindmobile", {{"mobile", "13800138000"}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "bindstatus", {})["status"].intValue(), 0);
}

TEST_F(FamilyMobileTest, TooManyWrongCodesUseTheCodeUp) {
    Account alice = registerAccount("alice_01");
    ASSERT_EQ(callAs(alice, "sendverifycode", {{"mobile", "13800138000"}})["code"].intValue(), 1);
    std::string code = codeFor("13800138000");
    std::string wrong = code == "000000" ? "111111" : "000000";
    // The replies are ignored; after five wrong attempts the correct code is refused too.
    for (int i = 0; i < 5; ++i) callAs(alice, "verifycode", {{"mobile", "13800138000"}, {"code", wrong}});
    EXPECT_EQ(callAs(alice, "verifycode", {{"mobile", "13800138000"}, {"code", code}})["code"].intValue(), 0);
}

TEST_F(FamilyMobileTest, PhoneBookMatchesContactsInFourStates) {
    Account alice = registerAccount("alice_01");
    Account followed = registerAccount("followed1");
    Account member = registerAccount("member01");
    // One contact is bound and followed, one bound but not followed, one will be invited and one
    // matches nobody; the uploaded numbers carry spaces, dashes or a +86 prefix and must still
    // match the bound digits.
    bind(followed, "13900000001");
    bind(member, "13900000002");
    callAs(alice, "attentionuser", {{"attentUid", followed.userid}, {"operate", "1"}});
    std::string book =
        R"([{"name":"朋友甲","mobile":"139 0000 0001"},{"name":"朋友乙","mobile":"+86 139-0000-0002"},)"
        R"({"name":"邀请过","mobile":"13900000003"},{"name":"陌生人","mobile":"13900000004"}])";
    ASSERT_EQ(callAs(alice, "uploadphonebook", {{"phonebook", book}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "getphonebook", {{"pageoffset", "1"}, {"hitperpage", "1000"}})["code"].intValue(),
              0)
        << "matching needs a bound number";
    bind(alice, "13900000009");
    // The invite comes after the account binds its own number.
    ASSERT_EQ(callAs(alice, "inviteuser", {{"mobile", "13900000003"}})["code"].intValue(), 1);
    JsonValue contacts =
        callAs(alice, "getphonebook", {{"pageoffset", "1"}, {"hitperpage", "1000"}})["phonebook"];
    ASSERT_EQ(contacts.size(), 4u);
    long long expected[] = {2, 3, 1, 0};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(contacts[i]["status"].intValue(), expected[i]) << i;
    EXPECT_EQ(contacts[0]["username"].textOr(""), "followed1");
    // The mobile field keeps the number as uploaded, not the digits it matched on.
    EXPECT_EQ(contacts[1]["mobile"].textOr(""), "+86 139-0000-0002");
    // The default "x" makes a missing username fail the check, so the unmatched contact must carry
    // an empty one.
    EXPECT_EQ(contacts[3]["username"].textOr("x"), "");
    for (const char* key : {"name", "babyname", "gender"}) EXPECT_TRUE(contacts[0].contains(key)) << key;

    // Text that is not JSON is refused, while an empty upload is accepted and leaves the stored
    // book empty.
    EXPECT_EQ(callAs(alice, "uploadphonebook", {{"phonebook", "not json"}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(alice, "uploadphonebook", {{"phonebook", ""}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "getphonebook", {})["phonebook"].size(), 0u);
}

TEST_F(FamilyMobileTest, ANewDiaryOfAContactIsNoticed) {
    Account alice = registerAccount("alice_01");
    Account newcomer = registerAccount("newcomer", false);
    bind(newcomer, "13900000005");
    // The number is in the uploader's phone book before the newcomer fills in baby info; that
    // update is what must raise the type-1 notice carrying the newcomer's userid and baby name.
    callAs(alice, "uploadphonebook", {{"phonebook", R"([{"name":"新朋友","mobile":"13900000005"}])"}});
    ASSERT_EQ(callAs(newcomer, "updatebabyinfo", {{"nickname", "新宝宝"}, {"birthday", "2012-01-01"}})["code"]
                  .intValue(),
              1);
    JsonValue notice = callAs(alice, "getnoticelistbyuser", {})["searchresult"][0];
    EXPECT_EQ(notice["type"].intValue(), 1);
    EXPECT_EQ(notice["userid"].textOr(""), newcomer.userid);
    EXPECT_EQ(notice["babyname"].textOr(""), "新宝宝");
}

TEST_F(FamilyMobileTest, VerifyingTheNumberOfAnExistingDiaryIsNoticedOnce) {
    Account alice = registerAccount("alice_01");
    Account parent = registerAccount("parent01");
    callAs(alice, "uploadphonebook", {{"phonebook", R"([{"name":"老朋友","mobile":"13900000006"}])"}});
    // Binding, removing the binding and binding the same number again must leave a single type-1
    // notice for the uploader, not one per verification.
    bind(parent, "13900000006");
    callAs(parent, "deletebindmobile", {});
    bind(parent, "13900000006");
    JsonValue notices = callAs(alice, "getnoticelistbyuser", {});
    EXPECT_EQ(notices["total"].intValue(), 1);
    EXPECT_EQ(notices["searchresult"][0]["type"].intValue(), 1);
    EXPECT_EQ(notices["searchresult"][0]["userid"].textOr(""), parent.userid);
}

TEST_F(FamilyMobileTest, FeedbackThreadStartsWithItsFirstPost) {
    Account alice = registerAccount("alice_01");
    auto feedbackList = [&] {
        // The feedback calls carry the user as uid or authorUid rather than userid, so the fields
        // go through call directly.
        return call("getfeedbacklist", {{"sid", alice.sid}, {"uid", alice.userid}, {"app_id", "2"}});
    };
    // Before any post the list answers 2002002; the first feedback post is what starts the thread.
    EXPECT_EQ(feedbackList()["code"].intValue(), 2002002);
    JsonValue sent = call("feedback", {{"sid", alice.sid},
                                       {"authorUid", alice.userid},
                                       {"author", "alice_01"},
                                       {"app_id", "2"},
                                       {"content", "很好用\n手机型号：x"}});
    ASSERT_EQ(sent["code"].intValue(), 1);
    // An authorUid that does not match the session gets 160432131, the same code as a bad session
    // elsewhere.
    EXPECT_EQ(
        call("feedback", {{"sid", alice.sid}, {"authorUid", "999"}, {"content", "x"}})["code"].intValue(),
        160432131);
    JsonValue posts = feedbackList()["posts"];
    ASSERT_GE(posts.size(), 1u);
    EXPECT_EQ(posts[0]["isMy"].intValue(), 1);
    // The content must come back unchanged, newline and full-width characters included.
    EXPECT_EQ(posts[0]["content"].textOr(""), "很好用\n手机型号：x");
    for (const char* key : {"author", "createdAt"}) EXPECT_TRUE(posts[0].contains(key)) << key;
}

TEST_F(FamilyMobileTest, SettingsAndAccountChanges) {
    Account alice = registerAccount("alice_01");
    // Quality 3 is stored and read back as the text "3"; 9 is refused, as is an encrypt value of
    // "maybe".
    EXPECT_EQ(callAs(alice, "setphotoquality", {{"quality", "3"}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "setphotoquality", {{"quality", "9"}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(alice, "getbabyinfo", {})["babyinfo"]["photoquality"].textOr(""), "3");
    EXPECT_EQ(callAs(alice, "encryalbum", {{"encrypt", "maybe"}})["code"].intValue(), 0);

    JsonValue changed =
        callAs(alice, "updateuserinfo", {{"mobile", "139-9999-9999"}, {"email", "new@example.com"}});
    ASSERT_EQ(changed["code"].intValue(), 1);
    EXPECT_EQ(changed["userinfo"]["email"].textOr(""), "new@example.com");
    EXPECT_EQ(changed["userinfo"]["mobile"].textOr("x"), "") << "a number is bound only by verification";
    // An email without a valid form is refused with 0.
    EXPECT_EQ(callAs(alice, "updateuserinfo", {{"email", "broken"}})["code"].intValue(), 0);

    JsonValue notice = callAs(alice, "getnoticehtml", {});
    EXPECT_EQ(notice["code"].intValue(), 1);
    EXPECT_TRUE(notice.contains("noticeresult"));
    // The notice reply must carry noticeresult and a numeric height.
    EXPECT_TRUE(notice["height"].isNumber());
}

} // namespace
} // namespace tendril::service::testing
