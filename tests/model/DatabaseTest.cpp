/*
 * Runs Database against a real StoreStack whose SQLite file lives in a temporary folder. It
 * checks, entity by entity, how writes upsert, how lists page and order, and which rows each
 * delete removes. It also covers how the store behaves across a restart, with a corrupt file, and
 * when the file cannot be opened at all. The fixture builds the stack and then a Database over it,
 * and restart() destroys and rebuilds both on the same file. Record builders fill only key fields
 * plus a desc or name of "first", so a later write of "second" shows which values won.
 */
#include "model/Database.h"
#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tendril;
using tendril::platform::FetchRequest;
using tendril::testing::TempFolder;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    std::filesystem::path storeFile() const { return folder / "Tendril.sqlite"; }
    // Counts an entity's rows through the stack's context; a failed count fails the test and reads
    // as 0.
    std::size_t rows(const char* entity) {
        auto counted = stack->managedObjectContext()->countForFetchRequest(FetchRequest(entity));
        EXPECT_TRUE(counted);
        return counted ? counted.value() : 0;
    }
    // The process ends and starts again on the same store file.
    void restart() {
        // The old stack is destroyed before the new one opens the same file, so the two never have
        // it open together, and the Database is then rebuilt over the new stack.
        stack.reset();
        stack = std::make_unique<StoreStack>(storeFile());
        database = std::make_unique<Database>(*stack);
    }

    // Declared before stack and database so the folder exists when their initialisers run, since
    // members are built in declaration order.
    TempFolder folder;
    std::unique_ptr<StoreStack> stack = std::make_unique<StoreStack>(storeFile());
    std::unique_ptr<Database> database = std::make_unique<Database>(*stack);
};

PhotoInfo photo(std::string id, std::string shoottime, std::string babyid = "b1", std::string userid = "u1") {
    PhotoInfo info;
    info.photo_id = std::move(id);
    info.shoottime = std::move(shoottime);
    info.babyid = std::move(babyid);
    info.userid = std::move(userid);
    info.desc = "first";
    info.uploadflg = "1";
    return info;
}

AttenPhotoInfo feedPhoto(std::string id, int rownum, std::string dataflg) {
    AttenPhotoInfo info;
    info.photo_id = std::move(id);
    info.rownum = rownum;
    info.dataflg = std::move(dataflg);
    info.desc = "first";
    return info;
}

PhotoBlessInfo blessing(std::string photoid, std::string blessid,
                        std::string blessdate = "2013-01-01 10:00:00") {
    PhotoBlessInfo info;
    info.photoid = std::move(photoid);
    info.blessid = std::move(blessid);
    info.blessdate = std::move(blessdate);
    info.blessdesc = "first";
    return info;
}

ReplyInfo reply(std::string photoid, std::string blessid, std::string replyid, std::string blessdate = "") {
    ReplyInfo info;
    info.photoid = std::move(photoid);
    info.blessid = std::move(blessid);
    info.replyid = std::move(replyid);
    info.blessdate = std::move(blessdate);
    info.replyblessdesc = "first";
    return info;
}

NoticeInfo notice(std::string messageId, std::string originalTime = "") {
    NoticeInfo info;
    info.messageId = std::move(messageId);
    info.originalTime = std::move(originalTime);
    info.userName = "first";
    return info;
}

// Pads 0 to 9 to two digits, e.g. 5 gives "05", so built ids and dates sort as text in number
// order.
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Writes the same key twice, the second time with other values: one row, the second
// values, and the upserts that answer say "inserted" only the first time.
TEST_F(DatabaseTest, WritingTheSameKeyTwiceKeepsOneRowWithTheSecondValues) {
    // write answers the entity's inserted flag where its update returns one, and nullopt where the
    // update returns nothing.
    struct Case {
        const char* entity;
        std::function<std::optional<bool>(Database&, const char* value)> write;
        std::function<MaybeText(Database&)> read;
    };
    const std::vector<Case> cases{
        {"PhotoInfo",
         [](Database& db, const char* value) {
             auto info = photo("p1", "2013-01-01");
             info.desc = value;
             return std::optional(db.updatePhotoInfo(info));
         },
         [](Database& db) { return db.selectPhotoInfo("p1").value_or(PhotoInfo{}).desc; }},
        {"PhotoBlessInfo",
         [](Database& db, const char* value) {
             auto info = blessing("p1", "b1");
             info.blessdesc = value;
             return std::optional(db.updateBlessInfo(info));
         },
         [](Database& db) {
             auto list = db.selectBlessInfoList(1, "p1");
             return list.empty() ? MaybeText() : list[0].blessdesc;
         }},
        {"ReplyInfo",
         [](Database& db, const char* value) {
             auto info = reply("p1", "b1", "r1");
             info.replyblessdesc = value;
             db.updateReplyInfo(info);
             return std::optional<bool>();
         },
         [](Database& db) {
             auto list = db.selectReplyInfoList("p1", "b1");
             return list.empty() ? MaybeText() : list[0].replyblessdesc;
         }},
        {"NoticeInfo",
         [](Database& db, const char* value) {
             auto info = notice("n1");
             info.userName = value;
             db.updateNoticeInfo(info);
             return std::optional<bool>();
         },
         [](Database& db) {
             auto list = db.selectNoticeInfoList(1);
             return list.empty() ? MaybeText() : list[0].userName;
         }},
        {"LoginInfo",
         [](Database& db, const char* value) {
             LoginInfo info;
             info.userid = "u1";
             info.email = value;
             db.updateLoginInfo(info);
             return std::optional<bool>();
         },
         [](Database& db) { return db.selectLoginInfo("u1").value_or(LoginInfo{}).email; }},
    };
    for (const auto& test : cases) {
        // Comparing against a specific optional lets nullopt pass both checks: the first write
        // must not answer false and the second must not answer true.
        EXPECT_NE(test.write(*database, "first"), std::optional(false)) << test.entity;
        EXPECT_NE(test.write(*database, "second"), std::optional(true)) << test.entity;
        // Each case uses its own entity, so one row per entity shows the second write replaced the
        // first rather than adding a row.
        EXPECT_EQ(rows(test.entity), 1u) << test.entity;
        EXPECT_EQ(test.read(*database), "second") << test.entity;
    }
}

// True for a new photo id, false for a repeat of it, and true again for another id.
TEST_F(DatabaseTest, UpdatePhotoInfoAnswersWhetherItInserted) {
    auto info = photo("p1", "2013-01-01");
    EXPECT_TRUE(database->updatePhotoInfo(info));
    EXPECT_FALSE(database->updatePhotoInfo(info));
    auto other = photo("p2", "2013-01-01");
    EXPECT_TRUE(database->updatePhotoInfo(other));
}

// The rewrite counts characters, not bytes, and needs at least ten of them: the 5th and 8th become
// dashes. So "2013.05.07" gives "2013-05-07", while the nine-character "2013/5/07" and anything
// shorter stay as written. In the case with CJK date words, each word counts as one character, so
// the trailing one stays in place.
TEST_F(DatabaseTest, ShootTimeIsRewrittenWithDashesInStoreAndRecord) {
    struct Case {
        MaybeText written;
        MaybeText expected;
    };
    const std::vector<Case> cases{
        {"2013/05/07", "2013-05-07"},
        {"2013/05/07 10:20:30", "2013-05-07 10:20:30"},
        {"2013.05.07", "2013-05-07"},
        {"2013-05-07", "2013-05-07"},
        {"2013/5/07", "2013/5/07"}, // 9 characters: unchanged
        {"2013/5/7", "2013/5/7"},
        {"", ""},
        {std::nullopt, std::nullopt},
        {"20130507AB", "2013-50-AB"}, // the rule is positional: characters 5 and 8 are dropped
        {"2013年05月07日", "2013-05-07日"},
    };
    int index = 0;
    for (const auto& test : cases) {
        // Each case gets its own photo id so earlier cases' rows are not overwritten.
        auto info = photo("p" + std::to_string(index++), "");
        info.shoottime = test.written;
        database->updatePhotoInfo(info);
        // The record passed in is rewritten too, not only the stored row.
        EXPECT_EQ(info.shoottime, test.expected) << test.written.value_or("<none>");
        auto stored = database->selectPhotoInfo(info.photo_id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->shoottime, test.expected) << test.written.value_or("<none>");
    }
}

// Photos page twenty at a time, newest shoot time first. A given baby id filters by baby, else a
// user id filters by user, else all rows are listed. With no filter the 28 rows give page 1 as the
// three 2014 photos then b1-25 down to b1-09, and page 2 the remaining 8. Page 0 and pages past
// the end are empty.
TEST_F(DatabaseTest, PhotoListPagesNewestFirstForTheBabyTheUserOrEveryone) {
    for (int day = 1; day <= 25; ++day) {
        auto info = photo("b1-" + twoDigits(day), "2013-01-" + twoDigits(day) + " 08:00:00", "b1", "u1");
        database->updatePhotoInfo(info);
    }
    for (int day = 1; day <= 3; ++day) {
        auto info = photo("b2-" + twoDigits(day), "2014-01-" + twoDigits(day) + " 08:00:00", "b2", "u2");
        database->updatePhotoInfo(info);
    }
    struct Case {
        int page;
        MaybeText userid, babyid;
        std::size_t size;
        std::string first, last;
    };
    const std::vector<Case> cases{
        {1, std::nullopt, "b1", 20, "b1-25", "b1-06"},
        {2, std::nullopt, "b1", 5, "b1-05", "b1-01"},
        {3, std::nullopt, "b1", 0, "", ""},
        {1, "u2", std::nullopt, 3, "b2-03", "b2-01"},
        {1, "u2", "b1", 20, "b1-25", "b1-06"}, // the baby wins over the user
        {1, std::nullopt, std::nullopt, 20, "b2-03", "b1-09"},
        {2, std::nullopt, std::nullopt, 8, "b1-08", "b1-01"},
        {0, std::nullopt, "b1", 0, "", ""},
    };
    for (const auto& test : cases) {
        auto page = database->selectPhotoInfoList(test.page, test.userid, test.babyid);
        ASSERT_EQ(page.size(), test.size) << "page " << test.page;
        if (page.empty()) continue;
        EXPECT_EQ(page.front().photo_id, test.first) << "page " << test.page;
        EXPECT_EQ(page.back().photo_id, test.last) << "page " << test.page;
    }
}

// Feed rows page twenty at a time in ascending rownum whatever the insert order. Each row carries
// total as the row count of its own dataflg: 25 for "0" and 1 for "1". Deleting by dataflg clears
// that feed only.
TEST_F(DatabaseTest, FeedPagesFollowRownumAndCarryTheirTotal) {
    for (int row = 25; row >= 1; --row) {
        std::string id = "f"; // appended, not `"f" + ...`: GCC 12 -O3 reports a false -Wrestrict there
        id += std::to_string(row);
        database->updateAttenPhotoInfo(feedPhoto(id, row, "0"));
    }
    database->updateAttenPhotoInfo(feedPhoto("s1", 1, "1"));
    auto first = database->selectAttenPhotoInfoList(1, "0");
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first.front().photo_id, "f1");
    EXPECT_EQ(first.back().photo_id, "f20");
    auto second = database->selectAttenPhotoInfoList(2, "0");
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second.front().rownum, 21);
    for (const auto& info : second) EXPECT_EQ(info.total, 25);
    auto show = database->selectAttenPhotoInfoList(1, "1");
    ASSERT_EQ(show.size(), 1u);
    EXPECT_EQ(show[0].total, 1);

    database->deleteAttenPhotoInfo("0");
    EXPECT_TRUE(database->selectAttenPhotoInfoList(1, "0").empty());
    EXPECT_EQ(database->selectAttenPhotoInfoList(1, "1").size(), 1u);
}

// Feed rows of dataflg "0" are keyed by rownum and dataflg. A different photo written to a taken
// place is dropped, the same photo there is updated, and the same rownum under dataflg "1" is a
// new row.
TEST_F(DatabaseTest, FeedRowHoldingAnotherPhotoIsLeftAlone) {
    database->updateAttenPhotoInfo(feedPhoto("p1", 5, "0"));

    auto intruder = feedPhoto("p2", 5, "0");
    intruder.desc = "intruder";
    database->updateAttenPhotoInfo(intruder);
    EXPECT_EQ(rows("AttenPhotoInfo"), 1u);
    EXPECT_EQ(database->selectAttenPhotoInfo("p1").value_or(AttenPhotoInfo{}).desc, "first");
    EXPECT_FALSE(database->selectAttenPhotoInfo("p2"));

    auto same = feedPhoto("p1", 5, "0");
    same.desc = "second";
    database->updateAttenPhotoInfo(same);
    EXPECT_EQ(database->selectAttenPhotoInfo("p1").value_or(AttenPhotoInfo{}).desc, "second");

    database->updateAttenPhotoInfo(feedPhoto("p2", 5, "1"));
    EXPECT_EQ(rows("AttenPhotoInfo"), 2u) << "the same place in the other feed is another row";
}

// With dataflg "2" the write matches by photo id instead, so moving the photo from rownum 0 to 7
// updates the same row.
TEST_F(DatabaseTest, MessagePhotoIsFoundByItsIdentifier) {
    auto info = feedPhoto("m1", 0, "2");
    database->updateAttenPhotoInfo(info);
    info.rownum = 7;
    info.desc = "second";
    database->updateAttenPhotoInfo(info);
    EXPECT_EQ(rows("AttenPhotoInfo"), 1u);
    auto stored = database->selectAttenPhotoInfo("m1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->desc, "second");
    EXPECT_EQ(stored->rownum, 7);
}

// Each updateBabyInfo replaces whatever baby row exists, so b1 and its user u1 can no longer be
// found.
TEST_F(DatabaseTest, BabyInfoHoldsOnlyTheLastBaby) {
    BabyInfo first;
    first.babyid = "b1";
    first.userid = "u1";
    first.nickname = "Ann";
    database->updateBabyInfo(first);
    BabyInfo second;
    second.babyid = "b2";
    second.userid = "u2";
    second.nickname = "Bo";
    second.photoquality = "2";
    database->updateBabyInfo(second);

    EXPECT_EQ(rows("BabyInfo"), 1u);
    EXPECT_FALSE(database->selectBabyInfoByBabyid("b1"));
    EXPECT_EQ(database->selectBabyInfoByBabyid("b2"), second);
    EXPECT_EQ(database->getQualityByBabyid("b2"), "2");
    EXPECT_EQ(database->getQualityByUserid("u1"), std::nullopt);
}

TEST_F(DatabaseTest, SettingsReadAndWriteTheirUsersRowOnly) {
    LoginInfo account;
    account.userid = "u1";
    account.albumEncryption = "false";
    database->updateLoginInfo(account);
    BabyInfo baby;
    baby.babyid = "b1";
    baby.userid = "u1";
    baby.photoquality = "0";
    database->updateBabyInfo(baby);

    // Setters only change rows that exist. setQualityByUserid reaches the baby row whose userid is
    // u1, which is why b1 reads back 3.
    database->setAlbumEncryptionByUserid("u1", "true");
    database->setAlbumEncryptionByUserid("u9", "true");
    database->setBabyidByUserid("u1", "b1");
    database->setBabyidByUserid("u9", "b9");
    database->setQualityByUserid("u1", "3");
    database->setQualityByBabyid("b9", "1");

    EXPECT_EQ(rows("LoginInfo"), 1u) << "a write to a missing row creates none";
    EXPECT_EQ(database->getAlbumEncryptionByUserid("u1"), "true");
    EXPECT_EQ(database->getAlbumEncryptionByUserid("u9"), std::nullopt);
    EXPECT_EQ(database->getBabyidByUserid("u1"), "b1");
    EXPECT_EQ(database->getQualityByBabyid("b1"), "3");
    EXPECT_EQ(database->getQualityByBabyid("b9"), std::nullopt);
    EXPECT_EQ(database->selectBabyInfoByUserid("u1").value_or(BabyInfo{}).babyid, "b1");
    EXPECT_FALSE(database->selectBabyInfoByUserid("u9"));
}

// Blessings of one photo page ten at a time, newest blessdate first, with total as the text "12"
// counting that photo's blessings only.
TEST_F(DatabaseTest, BlessingsRepliesAndMessagesPageInTheirOrder) {
    for (int minute = 0; minute < 12; ++minute)
        database->updateBlessInfo(
            blessing("p1", "b" + std::to_string(minute), "2013-01-01 10:" + twoDigits(minute)));
    database->updateBlessInfo(blessing("p2", "x", "2014-01-01 10:00"));
    auto blessings = database->selectBlessInfoList(1, "p1");
    ASSERT_EQ(blessings.size(), 10u);
    EXPECT_EQ(blessings.front().blessid, "b11");
    EXPECT_EQ(blessings.front().total, "12");
    auto more = database->selectBlessInfoList(2, "p1");
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more.back().blessid, "b0");

    // Replies are inserted out of order and come back oldest blessdate first, filtered to the one
    // photo and blessing.
    for (const char* date : {"2013-01-03", "2013-01-01", "2013-01-02"})
        database->updateReplyInfo(reply("p1", "b1", std::string("r") + date, date));
    database->updateReplyInfo(reply("p1", "b2", "other", "2013-01-01"));
    auto replies = database->selectReplyInfoList("p1", "b1");
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].blessdate, "2013-01-01");
    EXPECT_EQ(replies[2].blessdate, "2013-01-03");

    for (int day = 1; day <= 11; ++day) {
        BlessInfo message;
        message.blessid = "m" + std::to_string(day);
        message.originalTime = "2013-02-" + twoDigits(day);
        message.photo_width = 60;
        message.photo_height = 45.5;
        message.isNew = 1;
        database->updateMessageInfo(message);
        database->updateNoticeInfo(notice("n" + std::to_string(day), "2013-02-" + twoDigits(day)));
    }
    // Messages and notices page ten at a time, newest originalTime first, with a numeric total; 11
    // notices leave only the oldest, n1, on page 2.
    auto messages = database->selectMessageInfoList(1);
    ASSERT_EQ(messages.size(), 10u);
    EXPECT_EQ(messages.front().blessid, "m11");
    EXPECT_EQ(messages.front().total, 11);
    EXPECT_DOUBLE_EQ(messages.front().photo_height, 45.5);
    EXPECT_EQ(messages.front().isNew, 1);
    auto notices = database->selectNoticeInfoList(2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].messageId, "n1");
    EXPECT_EQ(notices[0].total, 11);

    // Messages are deleted by blessid and notices by messageId, each removing one of the eleven.
    database->deleteMessageInfo("m3");
    database->deleteNoticeInfo("n3");
    EXPECT_EQ(rows("MessageInfo"), 10u);
    EXPECT_EQ(rows("NoticeInfo"), 10u);
    database->clearAllMessages("MessageInfo");
    database->clearAllMessages("NoticeInfo");
    EXPECT_EQ(rows("MessageInfo"), 0u);
    EXPECT_EQ(rows("NoticeInfo"), 0u);
    // Clearing messages leaves the 13 blessings (12 on p1, 1 on p2) untouched.
    EXPECT_EQ(rows("PhotoBlessInfo"), 13u);
}

// updateMessageInfo never looks for an existing row, so the same blessid twice gives two rows.
TEST_F(DatabaseTest, MessageRowsAreOnlyEverInserted) {
    BlessInfo message;
    message.blessid = "m1";
    database->updateMessageInfo(message);
    database->updateMessageInfo(message);
    EXPECT_EQ(rows("MessageInfo"), 2u);
}

TEST_F(DatabaseTest, OneMessageIsDeletedByItsOwnIdentifier) {
    // Two replies to the same blessing share its blessid.
    for (const char* id : {"m1", "m2"}) {
        BlessInfo message;
        message.messageid = id;
        message.blessid = "b1";
        database->updateMessageInfo(message);
    }
    database->deleteMessageInfoByMessageid("m1");
    auto left = database->selectMessageInfoList(1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].messageid, "m2");
    database->deleteMessageInfoByMessageid("");
    database->deleteMessageInfoByMessageid(std::nullopt);
    EXPECT_EQ(rows("MessageInfo"), 1u) << "no identifier deletes nothing";
}

// Seeds two photos, each with blessings b1 and b2, and each blessing with replies r1 and r2. That
// gives 2 photos, 4 blessings and 8 replies, plus one feed row, one message and one notice.
class DeleteTest : public DatabaseTest {
protected:
    void SetUp() override {
        for (const char* photoid : {"p1", "p2"}) {
            PhotoInfo info = photo(photoid, "2013-01-01");
            database->updatePhotoInfo(info);
            for (const char* blessid : {"b1", "b2"}) {
                database->updateBlessInfo(blessing(photoid, blessid));
                for (const char* replyid : {"r1", "r2"})
                    database->updateReplyInfo(reply(photoid, blessid, replyid));
            }
        }
        database->updateAttenPhotoInfo(feedPhoto("f1", 1, "0"));
        BlessInfo message;
        message.blessid = "b1";
        database->updateMessageInfo(message);
        database->updateNoticeInfo(notice("n1"));
    }
    // Row counts in a fixed order, so a whole snapshot compares with one EXPECT_EQ.
    std::vector<std::size_t> counts() {
        return {rows("PhotoInfo"),      rows("PhotoBlessInfo"), rows("ReplyInfo"),
                rows("AttenPhotoInfo"), rows("MessageInfo"),    rows("NoticeInfo")};
    }
};

TEST_F(DeleteTest, DeletesWithoutTheirKeyDeleteNothing) {
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> cases{
        {"reply without blessing", [](Database& db) { db.deleteReplyInfo("p1", std::nullopt, "r1"); }},
        {"reply with empty blessing", [](Database& db) { db.deleteReplyInfo("p1", "", "r1"); }},
        {"reply without photo", [](Database& db) { db.deleteReplyInfo(std::nullopt, "b1", "r1"); }},
        {"blessing without photo", [](Database& db) { db.deleteBlessInfo(std::nullopt, "b1"); }},
        {"blessing with empty photo", [](Database& db) { db.deleteBlessInfo("", std::nullopt); }},
        {"photo without identifier", [](Database& db) { db.deletePhotoInfo(std::nullopt); }},
        {"feed without kind", [](Database& db) { db.deleteAttenPhotoInfo(std::nullopt); }},
        {"message without blessing", [](Database& db) { db.deleteMessageInfo(""); }},
        {"notice without identifier", [](Database& db) { db.deleteNoticeInfo(std::nullopt); }},
        {"unknown entity", [](Database& db) { db.clearAllMessages("Nothing"); }},
        {"photo not stored", [](Database& db) { db.deletePhotoInfo("p9"); }},
    };
    const auto before = counts();
    // All cases run on the same seeded rows and the snapshot must not move after any of them. A
    // missing or empty key deletes nothing rather than widening to more rows, and an unknown
    // entity or photo id is ignored.
    for (const auto& [name, remove] : cases) {
        remove(*database);
        EXPECT_EQ(counts(), before) << name;
    }
}

TEST_F(DeleteTest, DeleteVariantsRemoveExactlyTheirRows) {
    struct Case {
        const char* name;
        std::function<void(Database&)> remove;
        std::size_t blessings, replies;
    };
    const std::vector<Case> cases{
        {"one reply", [](Database& db) { db.deleteReplyInfo("p1", "b1", "r1"); }, 4, 7},
        {"replies to a blessing", [](Database& db) { db.deleteReplyInfo("p1", "b2", std::nullopt); }, 4, 5},
        {"replies on a photo", [](Database& db) { db.deleteReplyInfo("p2", std::nullopt, std::nullopt); }, 4,
         1},
        {"one blessing", [](Database& db) { db.deleteBlessInfo("p1", "b1"); }, 3, 1},
        {"blessings of a photo", [](Database& db) { db.deleteBlessInfo("p2", std::nullopt); }, 1, 1},
    };
    // Cases run in order on the same rows, so each expected count follows from the one before. The
    // 8 replies drop to 7 after one delete, to 5 after p1/b2's two, and to 1 after p2's four.
    // Deleting blessing p1/b1 leaves 3 blessings but keeps its remaining reply, and removing p2's
    // two blessings leaves 1.
    for (const auto& test : cases) {
        test.remove(*database);
        EXPECT_EQ(rows("PhotoBlessInfo"), test.blessings) << test.name;
        EXPECT_EQ(rows("ReplyInfo"), test.replies) << test.name;
    }
    // The surviving reply r2 still lists under p1/b1 although that blessing was deleted.
    EXPECT_EQ(database->selectReplyInfoList("p1", "b1").at(0).replyid, "r2");
    EXPECT_EQ(database->selectBlessInfoList(1, "p1").at(0).blessid, "b2");
    // Deleting a photo removes that photo's row only.
    database->deletePhotoInfo("p1");
    EXPECT_FALSE(database->selectPhotoInfo("p1"));
    EXPECT_TRUE(database->selectPhotoInfo("p2"));
}

TEST_F(DatabaseTest, StoreSurvivesARestartAndNeverHoldsThePassword) {
    LoginInfo account;
    account.userid = "u1";
    account.username = "mama";
    account.password = "secret-PASSWORD-42";
    account.sid = "s1";
    database->updateLoginInfo(account);
    auto info = photo("p1", "2013/01/01");
    database->updatePhotoInfo(info);
    stack->saveContext();

    restart();
    auto stored = database->selectLoginInfo("u1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->username, "mama");
    EXPECT_EQ(stored->sid, "s1");
    // The password is dropped on write: the reopened row has none, and the loop below looks for it
    // in the raw store file and its write-ahead log.
    EXPECT_EQ(stored->password, std::nullopt);
    // The slashed shoot time was stored with dashes.
    EXPECT_EQ(database->selectPhotoInfo("p1").value_or(PhotoInfo{}).shoottime, "2013-01-01");

    // The stack is released before the files are read; a file that readFile does not return is
    // skipped.
    stack.reset();
    for (const char* suffix : {"", "-wal"}) {
        auto file = storeFile();
        file += suffix;
        if (auto bytes = platform::files::readFile(file)) {
            std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            EXPECT_EQ(text.find("secret-PASSWORD-42"), std::string::npos) << file;
        }
    }
}

TEST_F(DatabaseTest, CorruptStoreFileIsReplacedByAnEmptyStore) {
    auto info = photo("p1", "2013-01-01");
    database->updatePhotoInfo(info);
    stack.reset();
    // The write-ahead and shared-memory files are removed, so only the overwritten main file is
    // left to open.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(storeFile().string() + suffix);
    ASSERT_TRUE(platform::files::writeAtomically(storeFile(), "this is not a database, just some text"));

    restart();
    // The unreadable file opens as an empty store: the old photo is gone, a new write reports an
    // insert, and it is found again after another restart.
    EXPECT_FALSE(database->selectPhotoInfo("p1"));
    EXPECT_TRUE(database->updatePhotoInfo(info));
    restart();
    EXPECT_TRUE(database->selectPhotoInfo("p1"));
}

TEST(DatabaseWithoutStoreTest, EveryOperationIsHarmlessWhenTheStoreCannotBeOpened) {
    TempFolder folder;
    ASSERT_TRUE(platform::files::writeAtomically(folder / "plain-file", "x"));
    // A path below a plain file cannot be created, so the stack ends up with no context.
    StoreStack stack(folder / "plain-file" / "Tendril.sqlite");
    Database database(stack);
    EXPECT_EQ(stack.managedObjectContext(), nullptr);
    auto info = photo("p1", "2013/01/01");
    // updatePhotoInfo answers false with no store, yet it still normalises the record's shoot
    // time.
    EXPECT_FALSE(database.updatePhotoInfo(info));
    EXPECT_EQ(info.shoottime, "2013-01-01");
    // These calls must return without effect, and the reads below all answer empty.
    database.updateLoginInfo(LoginInfo{});
    database.updateAttenPhotoInfo(feedPhoto("f1", 1, "0"));
    database.clearAllMessages("MessageInfo");
    EXPECT_FALSE(database.selectPhotoInfo("p1"));
    EXPECT_TRUE(database.selectPhotoInfoList(1, std::nullopt, std::nullopt).empty());
    EXPECT_EQ(database.getQualityByBabyid("b1"), std::nullopt);
    stack.saveContext();
}

} // namespace
