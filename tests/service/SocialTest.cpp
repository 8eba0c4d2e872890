/*
 * Checks following, fans, notices and mutual-follow friends through the API, using accounts made
 * by the fixture.
 */
#include "ServiceFixture.h"

namespace tendril::service::testing {
namespace {

class SocialTest : public ServiceFixture {};

TEST_F(SocialTest, FollowingMakesAFanAndANotice) {
    Account alice = registerAccount("alice_01");
    Account bob = registerAccount("bob_0001");
    Account carol = registerAccount("carol_01");
    // Following oneself, or a user id that does not exist, is refused with code 0.
    EXPECT_EQ(callAs(bob, "attentionuser", {{"attentUid", bob.userid}, {"operate", "1"}})["code"].intValue(),
              0);
    EXPECT_EQ(callAs(bob, "attentionuser", {{"attentUid", "424242"}, {"operate", "1"}})["code"].intValue(),
              0);
    ASSERT_EQ(
        callAs(bob, "attentionuser", {{"attentUid", alice.userid}, {"operate", "1"}})["code"].intValue(), 1);
    // Following again still succeeds and, as the notice count below shows, adds no second notice.
    ASSERT_EQ(
        callAs(bob, "attentionuser", {{"attentUid", alice.userid}, {"operate", "1"}})["code"].intValue(), 1);
    ASSERT_EQ(
        callAs(carol, "attentionuser", {{"attentUid", alice.userid}, {"operate", "1"}})["code"].intValue(),
        1);

    JsonValue notices = callAs(alice, "getnoticelistbyuser", {{"pageoffset", "1"}, {"hitperpage", "10"}});
    EXPECT_EQ(notices["total"].intValue(), 2) << "following twice makes one notice";
    // Carol followed last, and her notice comes first.
    EXPECT_EQ(notices["searchresult"][0]["type"].intValue(), 2);
    EXPECT_EQ(notices["searchresult"][0]["userid"].textOr(""), carol.userid);

    // A page size far beyond the number of fans returns them all on one page.
    JsonValue fans = callAs(alice, "getfanslist", {{"pageoffset", "1"}, {"hitperpage", "10000"}});
    EXPECT_EQ(fans["total"].intValue(), 2);
    for (const char* key : {"userid", "username", "babyname", "gender", "avatar"})
        EXPECT_TRUE(fans["searchresult"][0].contains(key)) << key;
    JsonValue following = callAs(bob, "getattentionlist", {{"pageoffset", "1"}, {"hitperpage", "10000"}});
    ASSERT_EQ(following["total"].intValue(), 1);
    EXPECT_EQ(following["searchresult"][0]["userid"].textOr(""), alice.userid);

    // The reply lists alice alone: carol is not followed by bob, and x is no user id.
    JsonValue which =
        callAs(bob, "isattentionuser", {{"attentUids", alice.userid + "," + carol.userid + ",x"}});
    EXPECT_EQ(which["attentUids"].textOr(""), alice.userid);

    // Bob's sid with alice's userid asks for alice's profile as bob sees it, so attenflg tells
    // whether bob follows her.
    JsonValue info = call("getuserinfo", {{"sid", bob.sid}, {"userid", alice.userid}})["userinfo"];
    EXPECT_EQ(info["attenflg"].textOr(""), "YES");
    EXPECT_EQ(info["fansnum"].intValue(), 2);

    // operate -1 undoes the follow, and the empty attentUids and the NO below confirm it.
    ASSERT_EQ(
        callAs(bob, "attentionuser", {{"attentUid", alice.userid}, {"operate", "-1"}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(bob, "isattentionuser", {{"attentUids", alice.userid}})["attentUids"].textOr("x"), "");
    EXPECT_EQ(
        call("getuserinfo", {{"sid", bob.sid}, {"userid", alice.userid}})["userinfo"]["attenflg"].textOr(""),
        "NO");
}

TEST_F(SocialTest, CommunityFriendsAreMutualFollows) {
    Account alice = registerAccount("alice_01");
    Account bob = registerAccount("bob_0001");
    Account carol = registerAccount("carol_01");
    callAs(alice, "attentionuser", {{"attentUid", bob.userid}, {"operate", "1"}});
    callAs(bob, "attentionuser", {{"attentUid", alice.userid}, {"operate", "1"}});
    callAs(alice, "attentionuser", {{"attentUid", carol.userid}, {"operate", "1"}});
    // Alice and bob follow each other, while alice only follows carol, so bob is her one friend.
    JsonValue friends = callAs(alice, "getqartofriends", {})["friendinfo"];
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0]["friendID"].textOr(""), bob.userid);
    EXPECT_EQ(friends[0]["friendname"].textOr(""), "bob_0001");
    EXPECT_TRUE(friends[0].contains("photourl"));
    EXPECT_EQ(callAs(alice, "sendinvitation", {{"friends", bob.userid}})["code"].intValue(), 1);
    // An invitation that lists no friends is refused.
    EXPECT_EQ(callAs(alice, "sendinvitation", {{"friends", ""}})["code"].intValue(), 0);
}

} // namespace
} // namespace tendril::service::testing
