/*
 * Reads accounts, babies and photo rows, and applies the rules built on them. A user with no
 * family row owns their own family. An album can be seen by its owner, by anyone when it is
 * public, and only by the owner's family when it is private. Photo rows come from the one joined
 * column list photoColumns, whose positions photoFields reads to fill either a JsonValue or
 * streamed JsonText. addNotice writes notices, and announceDiary uses it to tell phone-book owners
 * about a user.
 */
#include "Directory.h"

#include "CalendarText.h"

#include <vector>

namespace tendril::service {

namespace {
// The indexes follow the order of userColumns below.
UserRow readUser(const Statement& row) {
    UserRow user;
    user.id = row.integer(0);
    user.username = row.text(1);
    user.email = row.text(2);
    user.avatar = row.text(3);
    user.mobile = row.text(4);
    user.mobileStatus = static_cast<int>(row.integer(5));
    user.albumPrivate = row.integer(6) != 0;
    return user;
}
// A NULL email comes back as empty text.
const char* const userColumns =
    "id, username, COALESCE(email, ''), avatar, mobile, mobile_status, album_private";
} // namespace

std::optional<UserRow> findUser(Connection& db, std::int64_t id) {
    Statement& row = db.query(std::string("SELECT ") + userColumns + " FROM users WHERE id = ?", id);
    if (!row.step()) return std::nullopt;
    return readUser(row);
}

std::optional<UserRow> findUserByName(Connection& db, std::string_view username) {
    Statement& row =
        db.query(std::string("SELECT ") + userColumns + " FROM users WHERE username = ?", username);
    if (!row.step()) return std::nullopt;
    return readUser(row);
}

std::optional<BabyRow> findBaby(Connection& db, std::int64_t userid) {
    Statement& row = db.query("SELECT id, userid, nickname, birthday, gender, province, city, birthheight, "
                              "birthweight, photo, photo_small, quality FROM babies WHERE userid = ?",
                              userid);
    if (!row.step()) return std::nullopt;
    BabyRow baby;
    baby.id = row.integer(0);
    baby.userid = row.integer(1);
    baby.nickname = row.text(2);
    baby.birthday = row.text(3);
    baby.gender = row.text(4);
    baby.province = row.text(5);
    baby.city = row.text(6);
    baby.birthheight = row.text(7);
    baby.birthweight = row.text(8);
    baby.photo = row.text(9);
    baby.photoSmall = row.text(10);
    baby.quality = row.text(11);
    return baby;
}

std::string avatarUrl(const ServiceContext& context, Connection& db, std::int64_t userid) {
    // The user's own avatar wins. Otherwise the baby's photo is used. The result is empty when
    // neither exists or the user is unknown.
    auto file = db.scalarText("SELECT CASE WHEN u.avatar <> '' THEN u.avatar ELSE COALESCE(b.photo, '') END "
                              "FROM users u LEFT JOIN babies b ON b.userid = u.id WHERE u.id = ?",
                              userid);
    return context.fileUrl(file.value_or(""));
}

std::int64_t familyOwner(Connection& db, std::int64_t userid) {
    // With no family row a user is their own owner, so two users who belong to no family never
    // count as the same family.
    return db.scalar("SELECT ownerid FROM family WHERE memberid = ?", userid).value_or(userid);
}

bool sameFamily(Connection& db, std::int64_t a, std::int64_t b) {
    return familyOwner(db, a) == familyOwner(db, b);
}

bool canViewAlbum(Connection& db, std::int64_t viewer, std::int64_t owner) {
    if (viewer == owner) return true;
    // An unknown owner reads as a public album.
    bool isPrivate = db.scalar("SELECT album_private FROM users WHERE id = ?", owner).value_or(0) != 0;
    return !isPrivate || sameFamily(db, viewer, owner);
}

bool follows(Connection& db, std::int64_t userid, std::int64_t attentuid) {
    return db.scalar("SELECT 1 FROM follows WHERE userid = ? AND attentuid = ?", userid, attentuid)
        .has_value();
}

// photoFields reads these by position, 0 to 18. Column 13 counts only top-level blessings (parent
// IS NULL), not replies.
const char* const photoColumns =
    "p.id, p.userid, u.username, "
    "CASE WHEN u.avatar <> '' THEN u.avatar ELSE COALESCE(b.photo, '') END, "
    "p.file, p.thumb, p.width, p.height, p.description, p.shootplace, p.shoottime, p.viewnum, p.likenum, "
    "(SELECT COUNT(*) FROM blessings s WHERE s.photoid = p.id AND s.parent IS NULL), "
    "p.source, p.created, p.updated, COALESCE(b.nickname, ''), COALESCE(b.birthday, '') "
    "FROM photos p JOIN users u ON u.id = p.userid LEFT JOIN babies b ON b.userid = p.userid";

// Both output forms go through here, so the JsonValue and the streamed JsonText carry the same
// keys in the same order.
template <typename Text, typename Count>
void photoFields(const ServiceContext& context, const Statement& row, Text text, Count count) {
    std::string_view shoottime = row.view(10);
    std::string_view birthday = row.view(18);
    // The baby's age at the shot is left empty when no birthday is known.
    std::string age = birthday.empty() ? std::string() : photoAge(birthday, shoottime);
    text("photoid", std::to_string(row.integer(0)));
    text("userid", std::to_string(row.integer(1)));
    text("username", row.view(2));
    text("userphotourl", context.fileUrl(row.view(3)));
    text("bigphotourl", context.fileUrl(row.view(4)));
    text("smallphotourl", context.fileUrl(row.view(5)));
    count("photoswidth", row.integer(6));
    count("photosheight", row.integer(7));
    text("desc", row.view(8));
    text("shootplace", row.view(9));
    // The full and short shoot dates carry the same text, as do diffdate and diffdate2.
    text("shootdatefull", shoottime);
    text("shootdate", shoottime);
    text("viewnum", std::to_string(row.integer(11)));
    text("likenum", std::to_string(row.integer(12)));
    text("blessnum", std::to_string(row.integer(13)));
    text("source", row.view(14));
    text("createdate", row.view(15));
    text("updatedate", row.view(16));
    text("babyname", row.view(17));
    text("diffdate", age);
    text("diffdate2", age);
}

JsonValue photoItem(const ServiceContext& context, const Statement& row) {
    JsonValue item = JsonValue::object();
    photoFields(
        context, row,
        [&](std::string_view key, std::string_view value) { item.set(key, JsonValue::string(value)); },
        [&](std::string_view key, std::int64_t value) {
            item.set(key, JsonValue::number(static_cast<long long>(value)));
        });
    return item;
}

void writePhotoItem(JsonText& out, const ServiceContext& context, const Statement& row) {
    out.beginObject();
    photoFields(
        context, row, [&](std::string_view key, std::string_view value) { out.key(key).string(value); },
        [&](std::string_view key, std::int64_t value) { out.key(key).number(value); });
    out.endObject();
}

void addNotice(Connection& db, std::int64_t userid, int type, std::int64_t fromuid, std::int64_t photoid,
               int source) {
    // A user acting on their own content gets no notice, except for a featured notice. NULLIF
    // stores a fromuid or photoid of 0 as NULL.
    if (userid == fromuid && type != featuredNotice) return;
    db.run("INSERT INTO notices(userid, type, fromuid, photoid, source, created) VALUES(?, ?, "
           "NULLIF(?, 0), NULLIF(?, 0), ?, ?)",
           userid, type, fromuid, photoid, source, formatDateTime(platform::Date::now()));
}

void announceDiary(Connection& db, std::int64_t userid) {
    auto user = findUser(db, userid);
    // Only a user with mobile_status 2 and a baby profile is announced.
    if (!user || user->mobileStatus != 2 || !findBaby(db, userid)) return;
    std::vector<std::int64_t> watchers;
    // Finds every other user whose phone book holds this mobile in normalised form and who has not
    // yet had this notice about this user. Calling again therefore adds no duplicates.
    Statement& rows = db.query(
        "SELECT DISTINCT b.userid FROM phonebook b WHERE b.normalized = ? AND b.userid <> ? AND NOT EXISTS "
        "(SELECT 1 FROM notices n WHERE n.userid = b.userid AND n.fromuid = ? AND n.type = ?)",
        user->mobile, userid, userid, static_cast<int>(contactStartedNotice));
    while (rows.step()) watchers.push_back(rows.integer(0));
    for (std::int64_t watcher : watchers) addNotice(db, watcher, contactStartedNotice, userid, 0);
}

// Anything other than exactly "male", including empty text or other casing, becomes "female".
std::string normalisedGender(std::string_view gender) { return gender == "male" ? "male" : "female"; }

} // namespace tendril::service
