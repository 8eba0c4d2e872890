/*
 * Checks the records:: converters that turn parsed JSON reply fragments into record structs. Each
 * test parses literal JSON with the shared helper and passes it to one converter, together with
 * any ids, flags or page numbers the caller supplies. The test then compares the resulting fields.
 * The rules pinned down are these: numeric JSON values come back as their decimal text, and
 * missing keys become std::nullopt. Some converters instead read a JSON null or a missing avatar
 * as empty text. A list total comes from a separate JSON value that may be none.
 */
#include "model/RecordsFromReplies.h"
#include "net/JsonParser.h"

#include <gtest/gtest.h>

using namespace tendril;

namespace {

// Parses one JSON fragment. A parse failure is reported together with the offending text, but the
// none value is still returned so the rest of the test keeps running.
JsonValue parse(std::string_view text) {
    JsonParser parser;
    auto value = parser.fragmentWithString(text);
    EXPECT_FALSE(value.isNone()) << text;
    return value;
}

// Numbers turn into text without changing their form: 812 becomes "812" and 480.5 keeps its
// fraction. A value already sent as a string, such as likenum "4", passes through unchanged.
// Several reply keys are renamed: bigphotourl fills photo_name, shootdatefull fills shoottime,
// photoswidth fills size_width and source fills uploadflg.
TEST(RecordsFromRepliesTest, PhotoListItemKeepsNumbersAsTextAndMissingKeysAsNone) {
    auto item = parse(R"({"photoid": 812, "userid": 7, "username": "mama", "bigphotourl": "http://x/b.jpg",
        "smallphotourl": "http://x/s.jpg", "desc": "", "shootdatefull": "2013-05-07 10:20:30",
        "viewnum": 3, "likenum": "4", "blessnum": 0, "photoswidth": 640, "photosheight": 480.5,
        "source": 1, "createdate": "2013-05-08"})");
    auto info = records::photoInfoFromListItem(item, "b1");
    EXPECT_EQ(info.photo_id, "812");
    // babyid is not in the reply at all; it comes from the second argument.
    EXPECT_EQ(info.babyid, "b1");
    EXPECT_EQ(info.userid, "7");
    EXPECT_EQ(info.photo_name, "http://x/b.jpg");
    EXPECT_EQ(info.small_photo_name, "http://x/s.jpg");
    EXPECT_EQ(info.desc, "") << "empty stays empty";
    EXPECT_EQ(info.shootplace, std::nullopt) << "missing stays none";
    EXPECT_EQ(info.userphotourl, std::nullopt);
    EXPECT_EQ(info.shoottime, "2013-05-07 10:20:30");
    EXPECT_EQ(info.size_width, "640");
    EXPECT_EQ(info.size_height, "480.5");
    EXPECT_EQ(info.likenum, "4");
    EXPECT_EQ(info.uploadflg, "1");
}

TEST(RecordsFromRepliesTest, FeedItemsAreNumberedAcrossPages) {
    auto item = parse(R"({"photoid": "9", "userid": 5, "username": "papa", "userphotourl": "http://x/a.jpg",
        "shootdate": "2013-05-07", "diffdate": "3个月", "babyname": "Bo"})");
    struct Case {
        int page;
        std::size_t index;
        int rownum;
    };
    // The cases fit rownum = (page - 1) * 20 + index + 1. For example, page 3, index 4 gives 2 *
    // 20 + 4 + 1 = 45. The total is read from the separate JSON 57.
    for (const auto& test : {Case{1, 0, 1}, Case{1, 19, 20}, Case{2, 0, 21}, Case{3, 4, 45}}) {
        auto info = records::attenPhotoInfoFromFeedItem(item, "u1", "0", test.page, test.index, parse("57"));
        EXPECT_EQ(info.rownum, test.rownum) << test.page << "/" << test.index;
        EXPECT_EQ(info.total, 57);
    }
    // A none total is allowed here. userid comes from the caller's "u1" and dataflg from the third
    // argument, while the owner_* fields come from the reply.
    auto info = records::attenPhotoInfoFromFeedItem(item, "u1", "1", 1, 0, JsonValue());
    EXPECT_EQ(info.userid, "u1");
    EXPECT_EQ(info.owner_userid, "5");
    EXPECT_EQ(info.owner_username, "papa");
    EXPECT_EQ(info.owner_avater, "http://x/a.jpg");
    EXPECT_EQ(info.shoottime, "2013-05-07");
    EXPECT_EQ(info.dataflg, "1");
    EXPECT_EQ(info.diffdate, "3个月");
    EXPECT_EQ(info.babyname, "Bo");
}

TEST(RecordsFromRepliesTest, PhotoDetailFillsBothPages) {
    struct Case {
        const char* reply;
        MaybeText ownShootTime;
        MaybeText otherShootTime;
    };
    // The own-photo converter prefers a non-empty shootdatefull and falls back to shootdate. The
    // followed-photo converter uses shootdate only. With neither key present, both leave shoottime
    // as none.
    const std::vector<Case> cases{
        {R"({"shootdatefull": "2013-05-07 10:20:30", "shootdate": "2013-05-07"})", "2013-05-07 10:20:30",
         "2013-05-07"},
        {R"({"shootdatefull": "", "shootdate": "2013-05-07"})", "2013-05-07", "2013-05-07"},
        {R"({"shootdate": "2013-05-07"})", "2013-05-07", "2013-05-07"},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const auto& test : cases) {
        auto detail = parse(test.reply);
        EXPECT_EQ(records::photoInfoFromDetail(detail, "u1", "mama").shoottime, test.ownShootTime)
            << test.reply;
        EXPECT_EQ(records::attenPhotoInfoFromDetail(detail, "u1", "2").shoottime, test.otherShootTime)
            << test.reply;
    }

    auto detail =
        parse(R"({"photoid": 3, "photourl": "http://x/big.jpg", "photowidth": 800, "photoheight": 600,
        "userid": 9, "username": "other", "babyname": "Cy", "diffdate": "1天", "likenum": 2})");
    // The own record takes userid and username from the arguments. The reply's userid 9 is
    // ignored, and photourl and photowidth, without the plural "s", fill photo_name and
    // size_width.
    auto own = records::photoInfoFromDetail(detail, "u1", "mama");
    EXPECT_EQ(own.userid, "u1");
    EXPECT_EQ(own.username, "mama");
    EXPECT_EQ(own.userphotourl, "") << "a missing avatar reads as the empty text";
    EXPECT_EQ(own.photo_name, "http://x/big.jpg");
    EXPECT_EQ(own.size_width, "800");
    EXPECT_EQ(own.size_height, "600");
    EXPECT_EQ(own.uploadflg, "1");
    // The followed record keeps the caller as userid and takes the owner from the reply. A numeric
    // likenum 2 becomes "2".
    auto other = records::attenPhotoInfoFromDetail(detail, "u1", "2");
    EXPECT_EQ(other.userid, "u1");
    EXPECT_EQ(other.owner_userid, "9");
    EXPECT_EQ(other.owner_username, "other");
    EXPECT_EQ(other.owner_avater, "");
    EXPECT_EQ(other.babyname, "Cy");
    EXPECT_EQ(other.dataflg, "2");
    EXPECT_EQ(other.likenum, "2");
}

TEST(RecordsFromRepliesTest, MessageThumbnailsAreScaledToSixtyWide) {
    struct Case {
        double width, height, expectedWidth, expectedHeight;
    };
    // A width over 60 is scaled down to 60 and the height keeps the ratio: 120x90 becomes 60x45,
    // and 61x61 becomes 60x60. Smaller images, including 0x0, are never enlarged.
    for (const auto& test : {Case{120, 90, 60, 45}, Case{60, 90, 60, 90}, Case{30, 20, 30, 20},
                             Case{61, 61, 60, 60}, Case{0, 0, 0, 0}}) {
        auto [width, height] = records::messageThumbnailSize(test.width, test.height);
        EXPECT_DOUBLE_EQ(width, test.expectedWidth) << test.width << "x" << test.height;
        EXPECT_DOUBLE_EQ(height, test.expectedHeight) << test.width << "x" << test.height;
    }
    // The message converter scales numeric sizes. The notice converter also accepts sizes as text:
    // "240"x"100" scales by 60/240 to 60x25.
    auto message =
        records::blessInfoFromMessageItem(parse(R"({"photoswidth": 120, "photosheight": 90})"), JsonValue());
    EXPECT_DOUBLE_EQ(message.photo_width, 60);
    EXPECT_DOUBLE_EQ(message.photo_height, 45);
    auto notice =
        records::noticeInfoFromItem(parse(R"({"photoswidth": "240", "photosheight": "100"})"), JsonValue());
    EXPECT_DOUBLE_EQ(notice.photoWidth, 60);
    EXPECT_DOUBLE_EQ(notice.photoHeight, 25);
}

TEST(RecordsFromRepliesTest, BlessingMessageShowsTheReplyOnlyForTypeOne) {
    struct Case {
        const char* type;
        MaybeText expected;
    };
    // Type 1 counts whether it is sent as a number or a string. Null, 0 and 2 all fall back to the
    // blessing text, while desc always keeps the blessing.
    for (const auto& test : {Case{"1", "the reply"}, Case{"\"1\"", "the reply"}, Case{"0", "the blessing"},
                             Case{"2", "the blessing"}, Case{"null", "the blessing"}}) {
        auto item =
            parse(std::string(R"({"blessdesc": "the blessing", "replyblessdesc": "the reply", "type": )") +
                  test.type + "}");
        auto info = records::blessInfoFromMessageItem(item, parse("3"));
        EXPECT_EQ(info.response_desc, test.expected) << test.type;
        EXPECT_EQ(info.desc, "the blessing");
        EXPECT_EQ(info.total, 3);
    }
}

TEST(RecordsFromRepliesTest, MessageCentreReadsNullAsEmptyButMissingAsNone) {
    auto item =
        parse(R"({"id": 11, "blessid": 12, "userid": null, "avatar": "http://x/a.jpg", "difftime": "5分钟前",
        "blessdate": "2013-05-07 10:00:00", "photoid": 4, "photourl": null, "isnew": 1, "photoswidth": null})");
    // userid and photourl are JSON null and come back as "". username is absent and stays none. A
    // null photoswidth reads as width 0.
    auto info = records::blessInfoFromMessageItem(item, parse("20"));
    EXPECT_EQ(info.messageid, "11");
    EXPECT_EQ(info.blessid, "12");
    EXPECT_EQ(info.userid, "");
    EXPECT_EQ(info.username, std::nullopt);
    EXPECT_EQ(info.avater, "http://x/a.jpg");
    EXPECT_EQ(info.blesstime, "5分钟前");
    EXPECT_EQ(info.originalTime, "2013-05-07 10:00:00");
    EXPECT_EQ(info.photo_url, "");
    EXPECT_EQ(info.isNew, 1);
    EXPECT_DOUBLE_EQ(info.photo_width, 0);
    EXPECT_EQ(info.total, 20);
}

TEST(RecordsFromRepliesTest, NoticeTellsWhereTheFriendCameFrom) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // Source 1 as a number or a string picks the first text. Every other value, null included,
    // picks the second.
    for (const auto& test : {Case{"1", "Qarto好友"}, Case{"\"1\"", "Qarto好友"}, Case{"2", "通讯录"},
                             Case{"0", "通讯录"}, Case{"null", "通讯录"}}) {
        auto item = parse(std::string(R"({"source": )") + test.source + "}");
        EXPECT_EQ(records::noticeInfoFromItem(item, JsonValue()).friendFrom, test.expected) << test.source;
    }
    auto item = parse(R"({"id": "n1", "type": 2, "isnew": 0, "userid": 8, "username": "aunt",
        "userphotourl": "http://x/u.jpg", "babyname": "Di", "babygender": "female", "smallphotourl": "http://x/s.jpg",
        "difftime": "1小时前", "date": "2013-05-07", "photouserid": 8, "photoid": null})");
    // The total is given as the quoted string "4" and still reads as the integer 4. The null
    // photoid reads as "".
    auto notice = records::noticeInfoFromItem(item, parse("\"4\""));
    EXPECT_EQ(notice.messageId, "n1");
    EXPECT_EQ(notice.messageType, 2);
    EXPECT_EQ(notice.userId, "8");
    EXPECT_EQ(notice.userAvatar, "http://x/u.jpg");
    EXPECT_EQ(notice.babySex, "female");
    EXPECT_EQ(notice.photoUrl, "http://x/s.jpg");
    EXPECT_EQ(notice.photoId, "");
    EXPECT_EQ(notice.messageDate, "1小时前");
    EXPECT_EQ(notice.originalTime, "2013-05-07");
    EXPECT_EQ(notice.isFollowed, 0);
    EXPECT_EQ(notice.total, 4);
}

TEST(RecordsFromRepliesTest, BlessingsAndRepliesUnderAPhoto) {
    // Unlike the other records, this total stays text: 14 becomes "14". The absent photoid stays
    // none.
    auto bless = records::photoBlessInfoFromItem(
        parse(
            R"({"blessid": 5, "userid": 2, "blessdesc": "好可爱", "replyblessnum": 3, "avatar": "http://x/a.jpg"})"),
        parse("14"));
    EXPECT_EQ(bless.blessid, "5");
    EXPECT_EQ(bless.blessdesc, "好可爱");
    EXPECT_EQ(bless.replyblessnum, "3");
    EXPECT_EQ(bless.total, "14");
    EXPECT_EQ(bless.photoid, std::nullopt);

    // The reply's blessid comes from the second argument, not from the item.
    auto reply = records::replyInfoFromItem(
        parse(R"({"id": 77, "userid": 2, "replyuid": 3, "replyusername": "bo", "replyblessdesc": "谢谢"})"),
        "5");
    EXPECT_EQ(reply.replyid, "77");
    EXPECT_EQ(reply.replyuid, "3");
    EXPECT_EQ(reply.replyusername, "bo");
    EXPECT_EQ(reply.replyblessdesc, "谢谢");
    EXPECT_EQ(reply.blessid, "5");
}

TEST(RecordsFromRepliesTest, AccountRecords) {
    auto reply =
        parse(R"({"code": 1, "sid": "abc", "userid": 42, "email": "m@x.cn", "photo": "http://x/p.jpg",
        "albumEncryption": true, "babyid": 7, "mobile": 13800000000, "status": 2, "firstLogin": "false"})");
    // The password is stored exactly as passed, surrounding spaces included. The JSON boolean true
    // becomes "true", and the 11-digit mobile number comes back as plain digits.
    auto login = records::loginInfoFromReply(reply, "mama", " pass ");
    EXPECT_EQ(login.sid, "abc");
    EXPECT_EQ(login.userid, "42");
    EXPECT_EQ(login.username, "mama");
    EXPECT_EQ(login.password, " pass ");
    EXPECT_EQ(login.avater, "http://x/p.jpg");
    EXPECT_EQ(login.albumEncryption, "true");
    EXPECT_EQ(login.babyid, "7");
    EXPECT_EQ(login.mobile, "13800000000");
    EXPECT_EQ(login.status, "2");
    EXPECT_EQ(login.isowner, std::nullopt);

    auto registered =
        records::loginInfoFromRegistration(parse(R"({"sid": "s", "userid": 5})"), "u", "p", "e@x");
    EXPECT_EQ(registered.userid, "5");
    EXPECT_EQ(registered.email, "e@x");
    EXPECT_EQ(registered.avater, std::nullopt);

    auto family = records::loginInfoFromFamilyEntry(parse(
        R"({"userid": 3, "username": "papa", "isowner": 1, "avatar": "http://x/f.jpg", "email": "no"})"));
    LoginInfo expected;
    expected.userid = "3";
    expected.username = "papa";
    expected.isowner = "1";
    expected.avater = "http://x/f.jpg";
    // The whole struct is compared, so any field filled besides the four expected would fail the
    // test. The entry's email "no" is not copied.
    EXPECT_EQ(family, expected) << "a family entry fills only four fields";
}

TEST(RecordsFromRepliesTest, BabyProfiles) {
    auto babyinfo = parse(R"({"babyid": 7, "userid": 42, "nickname": "Ann", "birthday": "2012-03-04",
        "gender": "male", "province": "北京", "city": "海淀", "birthheight": 50, "birthweight": "3.2",
        "photourl": "http://x/h.jpg", "photoquality": "2", "datediff": "1岁"})");
    // Both converters read the same babyinfo object. photototal is absent from it and stays none.
    auto baby = records::babyInfoFromReply(babyinfo);
    EXPECT_EQ(baby.babyid, "7");
    EXPECT_EQ(baby.userid, "42");
    EXPECT_EQ(baby.nickname, "Ann");
    EXPECT_EQ(baby.birthheight, "50");
    EXPECT_EQ(baby.photoquality, "2");
    EXPECT_EQ(baby.photototal, std::nullopt);
    auto other = records::babyEntityFromReply(babyinfo);
    EXPECT_EQ(other.city, "海淀");
    EXPECT_EQ(other.datediff, "1岁");
}

} // namespace
