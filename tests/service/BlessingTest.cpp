/*
 * Checks blessings, replies, likes and the message and notice lists they feed, all on one photo.
 * SetUp registers an owner, a visitor and a stranger and publishes one photo by the owner, so
 * every test starts from those three accounts and that photo, and blessings lists its first page
 * as the owner sees it. A blessing or reply from another account, and a like, leave an entry in
 * the receiver's list; the tests follow those entries through the new count, the clearing of new
 * flags and deletion, checking which account may do each step.
 */
#include "ServiceFixture.h"

namespace tendril::service::testing {
namespace {

class BlessingTest : public ServiceFixture {
protected:
    void SetUp() override {
        // The base fixture's SetUp runs first so it is ready before any account is registered.
        ServiceFixture::SetUp();
        owner = registerAccount("owner_01");
        visitor = registerAccount("visitor1");
        stranger = registerAccount("stranger1");
        photoid = publish(owner);
    }
    // Page 1, ten per page, of the photo's blessings, newest first as BlessingListIsPagedByTen
    // shows.
    JsonValue blessings() {
        return callAs(owner, "getblesslistbyphoto",
                      {{"photoid", photoid}, {"pageoffset", "1"}, {"hitperpage", "10"}});
    }
    Account owner, visitor, stranger;
    std::string photoid;
};

TEST_F(BlessingTest, ABlessingReachesTheOwnersMessageCentre) {
    JsonValue sent = callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", "  "}});
    ASSERT_EQ(sent["code"].intValue(), 1) << "a text of spaces is still a blessing";
    // Only the empty text is refused; spaces are not trimmed away before the check.
    EXPECT_EQ(callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", ""}})["code"].intValue(), 0);

    // One new message for the one accepted blessing; the refused empty one made none.
    EXPECT_EQ(callAs(owner, "getblessnewcount", {})["newcount"].intValue(), 1);
    JsonValue messages = callAs(owner, "getblesslistbyuser", {{"pageoffset", "1"}, {"hitperpage", "10"}});
    EXPECT_EQ(messages["total"].intValue(), 1);
    EXPECT_EQ(messages["count"].intValue(), 1);
    JsonValue item = messages["blessresult"][0];
    // Type 0 marks a blessing; a reply shows as type 1 in the next test and a like notice as type
    // 3.
    EXPECT_EQ(item["type"].intValue(), 0);
    EXPECT_EQ(item["isnew"].intValue(), 1);
    EXPECT_EQ(item["userid"].textOr(""), visitor.userid);
    EXPECT_EQ(item["photoid"].textOr(""), photoid);
    EXPECT_EQ(item["photouserid"].textOr(""), owner.userid);
    EXPECT_EQ(item["photoswidth"].intValue(), 40);
    for (const char* key : {"id", "blessid", "username", "avatar", "blessdesc", "difftime", "blessdate",
                            "photourl", "photosheight", "replyblessdesc"})
        EXPECT_TRUE(item.contains(key)) << key;

    // Clearing the new flags zeroes the count and marks existing messages old; the list also
    // answers when no paging fields are sent.
    ASSERT_EQ(callAs(owner, "updateblessnewflag", {})["code"].intValue(), 1);
    EXPECT_EQ(callAs(owner, "getblessnewcount", {})["newcount"].intValue(), 0);
    EXPECT_EQ(callAs(owner, "getblesslistbyuser", {})["blessresult"][0]["isnew"].intValue(), 0);

    // Blessing one's own photo makes no message.
    callAs(owner, "bless", {{"photoid", photoid}, {"blessdesc", "自己"}});
    EXPECT_EQ(callAs(owner, "getblessnewcount", {})["newcount"].intValue(), 0);

    // The message goes when deleted, and only its receiver can delete it.
    std::string messageid = item["id"].textOr("");
    // The message's id, not the blessing's, goes in the blessid field; the visitor who sent the
    // blessing still cannot delete the owner's message.
    EXPECT_EQ(callAs(visitor, "deleteblessmsg", {{"blessid", messageid}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(owner, "deleteblessmsg", {{"blessid", messageid}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(owner, "getblesslistbyuser", {})["total"].intValue(), 0);
}

TEST_F(BlessingTest, RepliesAreListedAndReachTheBlessingsAuthor) {
    ASSERT_EQ(callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", "真可爱"}})["code"].intValue(),
              1);
    JsonValue list = blessings();
    ASSERT_EQ(list["blessresult"].size(), 1u);
    std::string blessid = list["blessresult"][0]["blessid"].textOr("");
    // The reply count comes back as the text 0 before any reply.
    EXPECT_EQ(list["blessresult"][0]["replyblessnum"].textOr(""), "0");

    JsonValue replied = callAs(owner, "revertbless",
                               {{"photoid", photoid},
                                {"blessid", blessid},
                                {"replyuid", visitor.userid},
                                {"replyblessdesc", "谢谢"}});
    ASSERT_EQ(replied["code"].intValue(), 1);
    // In a reply, userid is the writer, the owner, while replyuid and replyusername name the
    // addressee, the visitor.
    JsonValue replies = callAs(owner, "replylist", {{"photoid", photoid}, {"blessid", blessid}});
    EXPECT_EQ(replies["count"].intValue(), 1);
    JsonValue reply = replies["blessresult"][0];
    EXPECT_EQ(reply["replyblessdesc"].textOr(""), "谢谢");
    EXPECT_EQ(reply["replyuid"].textOr(""), visitor.userid);
    EXPECT_EQ(reply["replyusername"].textOr(""), "visitor1");
    EXPECT_EQ(reply["userid"].textOr(""), owner.userid);
    EXPECT_EQ(blessings()["blessresult"][0]["replyblessnum"].textOr(""), "1");
    // Replies do not count as blessings of the photo.
    EXPECT_EQ(blessings()["total"].intValue(), 1);

    // The visitor's inbox gets a type 1 entry holding both the reply and the original blessing
    // text, from the owner, under the original blessid.
    JsonValue inbox = callAs(visitor, "getblesslistbyuser", {{"pageoffset", "1"}, {"hitperpage", "10"}});
    ASSERT_EQ(inbox["total"].intValue(), 1);
    EXPECT_EQ(inbox["blessresult"][0]["type"].intValue(), 1);
    EXPECT_EQ(inbox["blessresult"][0]["replyblessdesc"].textOr(""), "谢谢");
    EXPECT_EQ(inbox["blessresult"][0]["blessdesc"].textOr(""), "真可爱");
    EXPECT_EQ(inbox["blessresult"][0]["userid"].textOr(""), owner.userid);
    EXPECT_EQ(inbox["blessresult"][0]["blessid"].textOr(""), blessid);
}

TEST_F(BlessingTest, DeletingNeedsTheAuthorOrThePhotoOwner) {
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", "祝福"}})["code"].intValue(),
                  1);
    JsonValue list = blessings();
    std::string first = list["blessresult"][0]["blessid"].textOr("");
    std::string second = list["blessresult"][1]["blessid"].textOr("");
    // The stranger neither wrote the blessing nor owns the photo.
    EXPECT_EQ(callAs(stranger, "deletebless", {{"blessid", first}})["code"].intValue(), 0);
    JsonValue byAuthor = callAs(visitor, "deletebless", {{"blessid", first}});
    EXPECT_EQ(byAuthor["code"].intValue(), 1);
    // blessnum is the photo's count left after each deletion: 2 goes to 1, then to 0.
    EXPECT_EQ(byAuthor["blessnum"].intValue(), 1);
    JsonValue byOwner = callAs(owner, "deletebless", {{"blessid", second}});
    EXPECT_EQ(byOwner["code"].intValue(), 1);
    EXPECT_EQ(byOwner["blessnum"].intValue(), 0);
    // The owner's message about the deleted blessing goes with it.
    EXPECT_EQ(callAs(owner, "getblesslistbyuser", {})["total"].intValue(), 0);
}

TEST_F(BlessingTest, BlessingListIsPagedByTen) {
    // Twelve blessings, so page one is full with ten and page two holds the two oldest.
    for (int i = 0; i < 12; ++i)
        callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", "第" + std::to_string(i) + "条"}});
    JsonValue first = blessings();
    EXPECT_EQ(first["total"].intValue(), 12);
    EXPECT_EQ(first["blessresult"].size(), 10u);
    // Newest first: the last one sent, number 11, leads page one.
    EXPECT_EQ(first["blessresult"][0]["blessdesc"].textOr(""), "第11条");
    for (const char* key : {"userid", "username", "blessdate", "difftime", "photoid", "photourl", "avatar"})
        EXPECT_TRUE(first["blessresult"][0].contains(key)) << key;
    // A stranger may read the list, and the page asked for is echoed back.
    JsonValue second = callAs(stranger, "getblesslistbyphoto",
                              {{"photoid", photoid}, {"pageoffset", "2"}, {"hitperpage", "10"}});
    EXPECT_EQ(second["pageoffset"].intValue(), 2);
    EXPECT_EQ(second["blessresult"].size(), 2u);
}

TEST_F(BlessingTest, OneLikePerUserWithANotice) {
    EXPECT_EQ(callAs(visitor, "islike", {{"photoid", photoid}})["islike"].intValue(), 0);
    EXPECT_EQ(callAs(visitor, "like", {{"photoid", photoid}})["likenum"].intValue(), 1);
    // A second like from the same account leaves the count at 1.
    EXPECT_EQ(callAs(visitor, "like", {{"photoid", photoid}})["likenum"].intValue(), 1);
    EXPECT_EQ(callAs(visitor, "islike", {{"photoid", photoid}})["islike"].intValue(), 1);
    EXPECT_EQ(callAs(stranger, "like", {{"photoid", photoid}})["likenum"].intValue(), 2);
    // A photo id that was never published is refused.
    EXPECT_EQ(callAs(visitor, "like", {{"photoid", "999999"}})["code"].intValue(), 0);

    JsonValue notices = callAs(owner, "getnoticelistbyuser", {{"pageoffset", "1"}, {"hitperpage", "10"}});
    ASSERT_EQ(notices["total"].intValue(), 2);
    // Index 1 is the visitor's like: the stranger liked later and notices come newest first.
    JsonValue notice = notices["searchresult"][1];
    EXPECT_EQ(notice["type"].intValue(), 3);
    EXPECT_EQ(notice["userid"].textOr(""), visitor.userid);
    EXPECT_EQ(notice["photoid"].textOr(""), photoid);
    EXPECT_EQ(notice["babyname"].textOr(""), "宝宝vi");
    EXPECT_EQ(notice["isnew"].intValue(), 1);
    for (const char* key : {"id", "username", "userphotourl", "babygender", "smallphotourl", "photoswidth",
                            "photosheight", "difftime", "date", "photouserid", "source"})
        EXPECT_TRUE(notice.contains(key)) << key;

    // After clearing, even the newest notice reads old; the stranger cannot delete the owner's
    // notice, the owner can, and one remains.
    ASSERT_EQ(callAs(owner, "updatenoticenewflag", {})["code"].intValue(), 1);
    EXPECT_EQ(callAs(owner, "getnoticelistbyuser", {})["searchresult"][0]["isnew"].intValue(), 0);
    EXPECT_EQ(callAs(stranger, "deletenoticemsg", {{"id", notice["id"].textOr("")}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(owner, "deletenoticemsg", {{"id", notice["id"].textOr("")}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(owner, "getnoticelistbyuser", {})["total"].intValue(), 1);
}

} // namespace
} // namespace tendril::service::testing
