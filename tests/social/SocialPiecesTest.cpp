/*
 * Unit tests for the social pieces: follow entries built from list items and marked from a
 * follow-state answer, community friends and matched contacts read from replies, contact row
 * backgrounds, number text and actions, and the SMS invitation. Small helpers build follow entries
 * from bare ids and read their follow flags back as one string. Each test parses JSON text with
 * the project parser and compares the results with expected structs. The invitation test sets the
 * download URL in a scoped bundle and clears the shared sheet records before and after, because
 * that recorder outlives the test.
 */
#include "net/JsonParser.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Bundle.h"
#include "social/CommunityFriends.h"
#include "social/ContactRows.h"
#include "social/FollowEntries.h"
#include "social/InvitationSms.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

// A fresh parser per call; the test gets whatever objectWithString yields for the text.
JsonValue parse(const std::string& text) {
    JsonParser parser;
    return parser.objectWithString(text);
}

std::vector<FollowEntry> entries(std::initializer_list<const char*> ids) {
    std::vector<FollowEntry> list;
    // Only the id is set and the last field, the follow flag, starts at "0", so marking is the
    // only thing that changes the flags.
    for (const char* id : ids) list.push_back({id, "", "", "", "", "0"});
    return list;
}

std::string flags(const std::vector<FollowEntry>& list) {
    std::string joined;
    // One character per entry while flags are "0" or "1", so "01010" reads as the second and
    // fourth entries followed.
    for (const auto& entry : list) joined += entry.attenflg;
    return joined;
}

TEST(FollowEntriesTest, AnEntryTakesTheListKeysAndStartsNotFollowed) {
    const FollowEntry entry = followEntryFromItem(parse(
        R"({"userid":12,"username":"doudou_mama","babyname":"豆豆","gender":null,"avatar":"http://x/a.jpg"})"));
    // A null gender comes out as "" and the numeric userid 12 as the text "12".
    EXPECT_EQ(entry, (FollowEntry{"12", "doudou_mama", "豆豆", "", "http://x/a.jpg", "0"}));
    // An empty item gives an entry equal to a default-constructed one.
    EXPECT_EQ(followEntryFromItem(parse("{}")), FollowEntry{});
}

TEST(FollowEntriesTest, TheFollowStateAnswerMarksTheFirstEntryOfEachId) {
    struct Case {
        const char* answer;
        const char* expected;
    };
    const Case cases[] = {
        {"", "00000"},                      // nothing followed
        {"2,4", "01010"},                   // in any order of the list
        {"4,2", "01010"},   {"3", "00100"}, // only the first entry of a repeated id
        {"9,,2,", "01000"},                 // unknown ids and empty pieces change nothing
    };
    for (const Case& c : cases) {
        // Rebuilt for every case because markFollowed changes the list in place.
        auto list = entries({"1", "2", "3", "4", "3"});
        markFollowed(list, c.answer);
        EXPECT_EQ(flags(list), c.expected) << "answer \"" << c.answer << "\"";
    }
    EXPECT_EQ(joinedUserids(entries({"1", "2", "3"})), "1,2,3");
    // The second argument skips that many leading entries: "1,2,3" skipping 1 gives "2,3", and
    // skipping the only entry gives "".
    EXPECT_EQ(joinedUserids(entries({"1", "2", "3"}), 1), "2,3");
    EXPECT_EQ(joinedUserids(entries({"1"}), 1), "");
}

TEST(FollowEntriesTest, OnlyAnUnfollowedFanIsOfferedAFollow) {
    FollowEntry notFollowed{"1", "a", "", "", "", "0"};
    FollowEntry followed{"2", "b", "", "", "", "1"};
    EXPECT_EQ(followButtonLook(true, notFollowed).title, "关注");
    EXPECT_TRUE(followButtonLook(true, notFollowed).offersFollow);
    // The other three combinations: a fan already followed, and a non-fan either way.
    for (const auto& look : {followButtonLook(true, followed), followButtonLook(false, notFollowed),
                             followButtonLook(false, followed)}) {
        EXPECT_EQ(look.title, "取消关注");
        EXPECT_FALSE(look.offersFollow);
    }
}

TEST(CommunityFriendsTest, OnlyAnArrayOfObjectsGivesFriendsAndTheTicksJoinInListOrder) {
    // A friendinfo that is a string, or no friendinfo at all, gives no friends.
    EXPECT_TRUE(communityFriendsFromReply(parse(R"({"friendinfo":"none"})")).empty());
    EXPECT_TRUE(communityFriendsFromReply(parse(R"({"code":1})")).empty());
    auto friends = communityFriendsFromReply(parse(
        R"({"friendinfo":[{"friendID":7,"friendname":"乐乐爸","photourl":"u7"},3,{"friendID":"9","friendname":"b"}]})"));
    // The bare 3 in the array is skipped, and the numeric friendID 7 becomes "7".
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0], (CommunityFriend{"7", "乐乐爸", "u7", false}));
    EXPECT_EQ(friends[1].friendID, "9");
    EXPECT_EQ(selectedFriendIds(friends), "");
    // Selected in reverse order, yet the ids join in list order as "7,9".
    friends[1].selected = true;
    friends[0].selected = true;
    EXPECT_EQ(selectedFriendIds(friends), "7,9");
}

TEST(ContactRowsTest, BackgroundsFollowTheRowsPosition) {
    // A lone row has its own image; with two or more rows the first and last are marked and the
    // rest use the normal one.
    EXPECT_STREQ(contactRowBackground(0, 1), "list_one.png");
    EXPECT_STREQ(contactRowBackground(0, 2), "list_first.png");
    EXPECT_STREQ(contactRowBackground(1, 2), "list_last.png");
    EXPECT_STREQ(contactRowBackground(0, 4), "list_first.png");
    EXPECT_STREQ(contactRowBackground(1, 4), "list_normal.png");
    EXPECT_STREQ(contactRowBackground(2, 4), "list_normal.png");
    EXPECT_STREQ(contactRowBackground(3, 4), "list_last.png");
}

TEST(ContactRowsTest, ElevenCharactersWithoutDashesAreGroupedOthersShowAsUploaded) {
    const std::pair<const char*, const char*> cases[] = {
        {"13812345678", "138-1234-5678"},
        {"138-1234-5678", "138-1234-5678"},
        {"1-3-8-1234-5678", "138-1234-5678"},
        {"+8613812345678", "+8613812345678"}, // a country prefix
        {"138 1234 5678", "138 1234 5678"},   // blanks count
        {"1381234567", "1381234567"},
        {"", ""},
        {"１３８１２３４５６７８", "１３８-１２３４-５６７８"}, // characters, not bytes
    };
    // The grouping is 3-4-4 and counts characters, so each full-width digit counts as one.
    for (const auto& [uploaded, shown] : cases) EXPECT_EQ(contactNumberText(uploaded), shown) << uploaded;
}

TEST(ContactRowsTest, TheActionFollowsTheStateAndOnlyAnInvitationActs) {
    struct Case {
        long long status;
        const char* title;
        bool grey;
        bool acts;
    };
    // Status 0 invites and acts, 1 and 2 are greyed, and any other value, 7 and -1 included, shows
    // the follow title and does not act.
    const Case cases[] = {{0, "邀请", false, true},    {1, "已邀请", true, false},
                          {2, "已关注", true, false},  {3, "＋关注", false, false},
                          {7, "＋关注", false, false}, {-1, "＋关注", false, false}};
    for (const Case& c : cases) {
        const ContactAction action = contactAction(c.status);
        EXPECT_EQ(action.title, c.title) << c.status;
        EXPECT_EQ(action.grey, c.grey) << c.status;
        EXPECT_EQ(action.acts, c.acts) << c.status;
    }
    auto contacts = matchedContactsFromReply(parse(
        R"({"phonebook":[{"name":"王 梅","mobile":"138","username":"","babyname":"","gender":"","status":"1"},)"
        R"(7,{"name":"x","mobile":"139","username":"lele_baba","babyname":"乐乐","gender":"male","status":3}]})"));
    // The string status "1" and the number 3 both parse as integers, and the bare 7 between the
    // objects is skipped.
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0], (MatchedContact{"王 梅", "138", "", "", "", 1}));
    EXPECT_EQ(contacts[1], (MatchedContact{"x", "139", "lele_baba", "乐乐", "male", 3}));
    // A phonebook that is an object rather than an array gives no contacts.
    EXPECT_TRUE(matchedContactsFromReply(parse(R"({"phonebook":{}})")).empty());
}

TEST(InvitationSmsTest, TheComposerOpensOnlyOnAPhoneThatSendsTexts) {
    // Scoped so the DOWNLOAD_URL setting ends with the test.
    platform::BundleScope bundle;
    platform::Bundle::main().setString("DOWNLOAD_URL", "http://example.com/get");
    const std::string text = invitationText();
    // The text ends with the download URL followed by a space.
    EXPECT_EQ(text, "我用“Tendril”手机客户端上传了很多宝宝照片，快来看看吧。iPhone和Android手机都可以使用，"
                    "点击下载http://example.com/get ");

    auto& sheets = platform::SystemSheets::shared();
    sheets.clearRecords();
    // The outcomes show the first flag as the phone check and the second as the text check; either
    // one false opens no sheet.
    EXPECT_EQ(sendInvitationSms({"13800000000"}, {false, true}), InvitationSmsOutcome::NotAPhone);
    EXPECT_EQ(sendInvitationSms({"13800000000"}, {true, false}), InvitationSmsOutcome::CannotSendText);
    EXPECT_TRUE(sheets.records().empty());
    EXPECT_EQ(sendInvitationSms({"13800000000"}, {true, true}), InvitationSmsOutcome::Composing);
    auto records = sheets.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].request.kind, platform::SheetKind::Message);
    EXPECT_EQ(records[0].request.recipients, std::vector<std::string>{"13800000000"});
    EXPECT_EQ(records[0].request.body, text);
    // Cleared again so this record cannot reach later tests through the shared recorder.
    sheets.clearRecords();
}

} // namespace
} // namespace tendril
