// The demo families of `--seed demo` (their logins are listed in service/README.md).
#include "CalendarText.h"
#include "DemoPictures.h"
#include "Directory.h"
#include "PictureFiles.h"
#include "Secrets.h"
#include "ServiceContext.h"
#include "TendrilService.h"
#include "TextRules.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

#include <vector>

namespace tendril::service {

namespace {

// One seeded account. ageDays is how many days before now both the account and the baby's birthday
// are dated, and photos is how many pictures are painted for it.
struct DemoFamily {
    const char* username;
    const char* email;
    const char* baby;
    const char* gender;
    int ageDays;
    const char* province;
    const char* city;
    bool privateAlbum;
    int photos;
};

// Later code refers to these by index. Index 0 gets the linked family member; indexes 0 to 2 are
// the public albums that the blessing and feature loops use, and each must have at least three
// photos. Index 3 is private.
const DemoFamily families[] = {
    {"xiaomei_mama", "xiaomei@example.com", "小美", "female", 800, "北京", "北京", false, 10},
    {"doudou_mama", "doudou@example.com", "豆豆", "male", 45, "上海", "上海", false, 6},
    {"lele_baba", "lele@example.com", "乐乐", "male", 430, "广东", "深圳", false, 8},
    {"tiantian_mama", "tiantian@example.com", "甜甜", "female", 150, "四川", "成都", true, 5},
};
// A fifth account, joined to the first family as a member and given no baby of its own.
const char* const familyMember = "xiaomei_baba";
const char* const demoPassword = "tendril123";

const char* const descriptions[] = {
    "第一次自己坐起来啦", "今天去公园晒太阳", "吃饭吃得满脸都是", "和爷爷奶奶视频", "新衣服好看吗",
    "睡得好香",           "学会拍手了",       "第一次看到雪",     "洗澡最开心",     "周末去动物园",
};
// Cycled by photo index; the empty entry leaves every sixth photo without a place.
const char* const places[] = {"家里", "朝阳公园", "外婆家", "", "动物园", "海边"};
const char* const blessingTexts[] = {"宝宝好可爱！", "健康快乐成长～", "这笑容太治愈了", "长得真快呀",
                                     "好萌好萌"};

std::string dateText(double seconds) { return formatDateTime(platform::Date{seconds}); }

} // namespace

void seedDemo(ServiceContext& context) {
    // Hashed once and reused for every seeded account rather than once per insert.
    std::string passwordHash = hashPassword(demoPassword, context.config.hashStrength);
    auto lease = context.database.lease();
    Connection& db = *lease;
    // Looked at inside the writing transaction: of processes started together on one
    // database, only the first seeds it.
    Transaction transaction(db);
    // Any existing account, seeded or not, stops the seeding.
    if (db.scalar("SELECT COUNT(*) FROM users").value_or(0) > 0) {
        platform::logInfo("demo seed skipped: the service already has accounts");
        return;
    }
    platform::logInfo("seeding demo families");
    double now = platform::Date::now().secondsSince1970;
    const double day = 86400;

    std::vector<std::int64_t> users;
    std::vector<std::vector<std::int64_t>> photosOf;
    // Advanced once per painted picture, so each avatar and photo gets its own seed and every run
    // paints the same set.
    std::uint32_t seed = 7;
    for (const DemoFamily& family : families) {
        std::int64_t userid = *db.scalar(
            "INSERT INTO users(username, email, password_hash, album_private, created) VALUES(?, ?, ?, ?, ?) "
            "RETURNING id",
            family.username, family.email, passwordHash, family.privateAlbum ? 1 : 0,
            dateText(now - family.ageDays * day));
        users.push_back(userid);
        // The 180-pixel avatar uses seed and then advances it. The 36-pixel one below repaints
        // with seed - 1, which gives the same picture at a smaller size.
        std::string avatar = storeGenerated(context, encodeJpeg(paintAvatar(seed++, 180), 90), "a_");
        // The first ten characters of the same formatted timestamp that dates the account become
        // the baby's birthday.
        std::string birthday = dateText(now - family.ageDays * day).substr(0, 10);
        db.run("INSERT INTO babies(userid, nickname, birthday, gender, province, city, birthheight, "
               "birthweight, "
               "photo, photo_small) VALUES(?, ?, ?, ?, ?, ?, '50.00', '3.20', ?, ?)",
               userid, family.baby, birthday, family.gender, family.province, family.city, avatar,
               storeGenerated(context, encodeJpeg(paintAvatar(seed - 1, 36), 90), "a_"));
        std::vector<std::int64_t> photos;
        for (int i = 0; i < family.photos; ++i) {
            // Cycles through three sizes: 640x480, 480x640 and 600x600. It reads seed before
            // paintScene advances it.
            int shape = (seed + static_cast<std::uint32_t>(i)) % 3;
            int width = shape == 0 ? 640 : shape == 1 ? 480 : 600;
            int height = shape == 0 ? 480 : shape == 1 ? 640 : 600;
            RgbImage picture = paintScene(seed++, width, height);
            std::string file = storeGenerated(context, encodeJpeg(picture, 85), "p_");
            std::string thumb = storeGenerated(context, encodeJpeg(fitInto(picture, 240), 85), "t_");
            // Spreads the photos evenly from the birthday to now, oldest first, then moves each
            // one earlier by 0 to 4 hours. Example: ageDays 45, photos 6. For i = 0 the photo
            // lands about 38.6 days ago (45 × 6/7). For i = 5 it lands about 6.4 days ago (45 ×
            // 1/7), with no hours taken off since 5 % 5 is 0.
            double shot =
                now - family.ageDays * day * (family.photos - i) / (family.photos + 1.0) - 3600 * (i % 5);
            std::string shoottime = dateText(shot);
            photos.push_back(*db.scalar(
                "INSERT INTO photos(userid, file, thumb, width, height, description, shootplace, shoottime, "
                "viewnum, source, created, updated) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?) RETURNING "
                "id",
                userid, file, thumb, width, height, descriptions[i % 10], places[i % 6], shoottime,
                static_cast<std::int64_t>(3 + (i * 7) % 40), dateText(shot + 600), dateText(shot + 600)));
        }
        photosOf.push_back(photos);
    }

    std::int64_t member = *db.scalar(
        "INSERT INTO users(username, email, password_hash, created) VALUES(?, ?, ?, ?) RETURNING id",
        familyMember, "xiaomei.baba@example.com", passwordHash, dateText(now - 700 * day));
    // The owner is also listed as a member of its own family.
    db.run("INSERT INTO family(memberid, ownerid) VALUES(?, ?)", users[0], users[0]);
    db.run("INSERT INTO family(memberid, ownerid) VALUES(?, ?)", member, users[0]);

    // Everybody follows xiaomei_mama; she follows doudou and lele back; lele follows doudou.
    auto follow = [&](std::int64_t from, std::int64_t to) {
        db.run("INSERT INTO follows(userid, attentuid, created) VALUES(?, ?, ?) ON CONFLICT DO NOTHING", from,
               to, dateText(now - 20 * day));
        addNotice(db, to, newFanNotice, from, 0);
    };
    follow(users[1], users[0]);
    follow(users[2], users[0]);
    follow(users[3], users[0]);
    follow(users[0], users[1]);
    follow(users[0], users[2]);
    follow(users[2], users[1]);

    // Bound numbers and an uploaded phone book, so the contacts matching shows every state:
    // xiaomei_mama's contacts hold lele_baba (followed), tiantian_mama (not followed), one
    // number she invited and one nobody uses. doudou_mama stays unbound.
    const std::pair<std::size_t, const char*> bound[] = {
        {0, "13700000001"}, {2, "13700000003"}, {3, "13700000004"}};
    for (const auto& [family, mobile] : bound)
        db.run("UPDATE users SET mobile = ?, mobile_status = 2 WHERE id = ?", mobile, users[family]);
    // Each entry is stored both as written and through normalisedMobile. Matching reads only the
    // normalized column, so the different ways of writing a number do not matter there.
    const std::pair<const char*, const char*> contacts[] = {{"乐乐爸爸", "137-0000-0003"},
                                                            {"甜甜妈妈", "+86 137 0000 0004"},
                                                            {"王阿姨", "13700000005"},
                                                            {"李老师", "010-8888-6666"}};
    for (const auto& [name, mobile] : contacts)
        db.run("INSERT INTO phonebook(userid, name, mobile, normalized) VALUES(?, ?, ?, ?)", users[0], name,
               mobile, normalisedMobile(mobile));
    // The first family has invited the third contact's number.
    db.run("INSERT INTO invitations(userid, mobile, created) VALUES(?, ?, ?)", users[0], "13700000005",
           dateText(now - 3 * day));

    // The demo parent's own blessings on two older photos of the families she follows, each
    // answered by the photo's owner, and the news that a contact of hers keeps a diary now:
    // her message centre then shows every kind of row.
    const std::pair<std::size_t, const char*> blessedByHer[] = {{1, "豆豆笑得真甜"}, {2, "乐乐长高啦"}};
    for (const auto& [owner, words] : blessedByHer) {
        // Index 2 lies outside the newest three photos that the later loop blesses, for both
        // families 1 and 2.
        std::int64_t photo = photosOf[owner][2];
        std::int64_t blessing = *db.scalar(
            "INSERT INTO blessings(photoid, userid, content, created) VALUES(?, ?, ?, ?) RETURNING id", photo,
            users[0], words, dateText(now - 3 * day));
        // isnew is set to 0 here, while the later message rows take the column's default.
        db.run("INSERT INTO messages(userid, type, blessid, isnew, created) VALUES(?, 0, ?, 0, ?)",
               users[owner], blessing, dateText(now - 3 * day));
        std::int64_t reply =
            *db.scalar("INSERT INTO blessings(photoid, userid, parent, replyuid, content, created) "
                       "VALUES(?, ?, ?, ?, ?, ?) RETURNING id",
                       photo, users[owner], blessing, users[0], "谢谢小美妈妈！", dateText(now - 2 * day));
        db.run(
            "INSERT INTO messages(userid, type, blessid, replyid, isnew, created) VALUES(?, 1, ?, ?, 0, ?)",
            users[0], blessing, reply, dateText(now - 2 * day));
    }
    // Tells the first family that family 3's account keeps a diary; family 3's bound mobile is in
    // her phone book.
    addNotice(db, users[0], contactStartedNotice, users[3], 0);

    // Blessings on the newest photos of the public families, with a reply from the owner.
    std::string recent = dateText(now - 2 * 3600);
    for (std::size_t owner = 0; owner < 3; ++owner) {
        for (std::size_t k = 0; k < 3; ++k) {
            std::int64_t photo = photosOf[owner][photosOf[owner].size() - 1 - k];
            // Picks another public family, never the owner. Example: owner 0 with k = 0, 1, 2
            // gives users 1, 2, and then 2 again, because (0+1+2) % 3 is the owner and is replaced
            // by (0+2) % 3.
            std::int64_t author = users[(owner + 1 + k) % 3 == owner ? (owner + 2) % 3 : (owner + 1 + k) % 3];
            std::int64_t blessing = *db.scalar(
                "INSERT INTO blessings(photoid, userid, content, created) VALUES(?, ?, ?, ?) RETURNING id",
                photo, author, blessingTexts[(owner + k) % 5], recent);
            db.run("INSERT INTO messages(userid, type, blessid, created) VALUES(?, 0, ?, ?)", users[owner],
                   blessing, recent);
            if (k == 0) {
                std::int64_t reply =
                    *db.scalar("INSERT INTO blessings(photoid, userid, parent, replyuid, content, created) "
                               "VALUES(?, ?, ?, ?, ?, ?) RETURNING id",
                               photo, users[owner], blessing, author, "谢谢你的祝福！", dateText(now - 1800));
                db.run("INSERT INTO messages(userid, type, blessid, replyid, created) VALUES(?, 1, ?, ?, ?)",
                       author, blessing, reply, dateText(now - 1800));
            }
            // The same liker likes all three photos of an owner. run returns 0 when the like
            // already exists, which keeps likenum and the notice from doubling.
            std::int64_t liker = users[(owner + 1) % 3];
            if (db.run("INSERT INTO likes(photoid, userid) VALUES(?, ?) ON CONFLICT DO NOTHING", photo,
                       liker) > 0) {
                db.run("UPDATE photos SET likenum = likenum + 1 WHERE id = ?", photo);
                addNotice(db, users[owner], likedNotice, liker, photo);
            }
        }
    }

    // The show feed starts with a few photos of the public albums.
    for (std::size_t owner = 0; owner < 3; ++owner) {
        for (std::size_t k = 0; k < 2; ++k) {
            // Features photos 0 and 2 of each family. The featured times differ by one second
            // within a family and ten between families, so every value is distinct and they order
            // by owner and then k.
            std::int64_t photo = photosOf[owner][k * 2];
            db.run("UPDATE photos SET featured = ? WHERE id = ?", now - static_cast<double>(owner * 10 + k),
                   photo);
            // fromuid 0 is stored as NULL by addNotice. addNotice sends a featured notice even
            // when the sender matches the recipient.
            addNotice(db, users[owner], featuredNotice, 0, photo);
        }
    }

    // Upserts, so an existing notice_html or notice_height row is overwritten rather than failing
    // the transaction.
    db.run("INSERT INTO settings(key, value) VALUES('notice_html', ?) ON CONFLICT(key) DO UPDATE SET value = "
           "excluded.value",
           std::string(
               "<html><body style=\"margin:0;background:#fbefeb;font:13px sans-serif;color:#e46863\">"
               "<p style=\"margin:12px 10px\">欢迎来到 Tendril！记录宝宝成长的每一天。</p></body></html>"));
    db.run("INSERT INTO settings(key, value) VALUES('notice_height', '40') ON CONFLICT(key) DO UPDATE SET "
           "value = "
           "excluded.value");
    // Nothing above is stored until this commit.
    transaction.commit();
    platform::logInfo("demo seed done: ", users.size() + 1, " accounts");
}

} // namespace tendril::service
