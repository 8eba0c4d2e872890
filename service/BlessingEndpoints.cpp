// Blessings, replies and likes under a photo, and the message-centre items they create.
#include "Api.h"
#include "CalendarText.h"
#include "Directory.h"
#include "Endpoints.h"
#include "Paging.h"
#include "Replies.h"
#include "TextRules.h"
#include "platform/foundation/Date.h"

namespace tendril::service {

namespace {

// This holds what the blessing calls need of a photo: its owner, for permission checks and message
// addressing, and its thumbnail, which is echoed in list items.
struct PhotoOwner {
    std::int64_t owner = 0;
    std::string thumb;
};

// It answers none both for a missing photo and for one whose album the viewer may not see, so the
// client gets the same message in either case.
std::optional<PhotoOwner> visiblePhoto(Call& call, std::int64_t photoid) {
    Statement& row = call.db.query("SELECT userid, thumb FROM photos WHERE id = ?", photoid);
    if (!row.step()) return std::nullopt;
    PhotoOwner photo{row.integer(0), row.text(1)};
    if (!canViewAlbum(call.db, call.viewer, photo.owner)) return std::nullopt;
    return photo;
}

// Only top-level blessings are counted, because replies carry a parent. Two blessings with three
// replies between them count 2.
std::int64_t blessingCount(Connection& db, std::int64_t photoid) {
    return db.scalar("SELECT COUNT(*) FROM blessings WHERE photoid = ? AND parent IS NULL", photoid)
        .value_or(0);
}

// Empty text, or text over maxTextBytes (counted in bytes), is refused. The text is not trimmed,
// so a lone space passes.
std::optional<std::string> blessingText(Call& call, std::string_view field) {
    std::string content = call.field(field);
    if (content.empty() || content.size() > call.context.config.maxTextBytes) return std::nullopt;
    return content;
}

// A photo owner may switch on the show feed for the photo when enough people like it.
void featureWhenPopular(Call& call, std::int64_t photoid, std::int64_t likes) {
    // likes is the count after this call's like, so featuring is tried once the threshold is
    // reached.
    if (likes < call.context.config.featureLikes) return;
    Statement& row = call.db.query("SELECT p.userid, p.featured, u.album_private FROM photos p "
                                   "JOIN users u ON u.id = p.userid WHERE p.id = ?",
                                   photoid);
    // Photos already featured (a positive featured time) are skipped, as are owners whose album is
    // private, so a later like on a featured photo sends no second notice.
    if (!row.step() || row.real(1) > 0 || row.integer(2) != 0) return;
    std::int64_t owner = row.integer(0);
    // featured holds the featuring time in seconds since 1970, which is what makes it positive for
    // the check above.
    call.db.run("UPDATE photos SET featured = ? WHERE id = ?", platform::Date::now().secondsSince1970,
                photoid);
    addNotice(call.db, owner, featuredNotice, 0, photoid);
}

} // namespace

void addBlessingEndpoints(Api& api) {
    // "userid" is the photo owner here; the list is the photo's, whoever asks.
    api.add("getblesslistbyphoto", Access::Session, Effect::Reads, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        auto photo = visiblePhoto(call, photoid);
        if (!photo) return failure("照片不存在或已被删除");
        Page page = pageOf(call, 10, 100);
        platform::Date now = platform::Date::now();
        JsonValue list = JsonValue::array();
        Statement& rows =
            call.db.query("SELECT s.id, s.userid, u.username, s.content, s.created, "
                          "(SELECT COUNT(*) FROM blessings r WHERE r.parent = s.id) FROM blessings s "
                          "JOIN users u ON u.id = s.userid WHERE s.photoid = ? AND s.parent IS NULL "
                          "ORDER BY s.id DESC LIMIT ? OFFSET ?",
                          photoid, page.size, page.offset());
        // Rows are collected first and formatted afterwards, so the list statement is stepped to
        // its end before avatarUrl runs its own queries on the same connection.
        struct Row {
            std::int64_t id, userid, replies;
            std::string username, content, created;
        };
        std::vector<Row> found;
        while (rows.step())
            found.push_back({rows.integer(0), rows.integer(1), rows.integer(5), rows.text(2), rows.text(3),
                             rows.text(4)});
        for (const Row& row : found) {
            JsonValue item = JsonValue::object();
            item.set("blessid", text(std::to_string(row.id)));
            item.set("userid", text(std::to_string(row.userid)));
            item.set("username", text(row.username));
            item.set("blessdesc", text(row.content));
            item.set("blessdate", text(row.created));
            // Every item is measured against the one now taken before the query, so all difftime
            // texts share a reference time.
            item.set("difftime", text(relativeTime(row.created, now)));
            item.set("photoid", text(std::to_string(photoid)));
            item.set("photourl", text(call.context.fileUrl(photo->thumb)));
            item.set("avatar", text(avatarUrl(call.context, call.db, row.userid)));
            item.set("replyblessnum", text(std::to_string(row.replies)));
            list.append(item);
        }
        JsonValue reply = success();
        reply.set("pageoffset", number(page.number));
        // total counts every top-level blessing of the photo, not just the rows on this page.
        reply.set("total", number(blessingCount(call.db, photoid)));
        reply.set("blessresult", list);
        return reply;
    });

    api.add("bless", Access::Owner, Effect::Writes, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        auto photo = visiblePhoto(call, photoid);
        if (!photo) return failure("照片不存在或已被删除");
        auto content = blessingText(call, "blessdesc");
        if (!content) return failure("请输入您对宝宝的祝福！");
        std::string now = call.context.nowText();
        std::int64_t blessid = *call.db.scalar(
            "INSERT INTO blessings(photoid, userid, content, created) VALUES(?, ?, ?, ?) RETURNING id",
            photoid, call.viewer, *content, now);
        // Blessing one's own photo creates no message-centre item. A type 0 message points at the
        // new blessing.
        if (photo->owner != call.viewer)
            call.db.run("INSERT INTO messages(userid, type, blessid, created) VALUES(?, 0, ?, ?)",
                        photo->owner, blessid, now);
        JsonValue reply = success();
        reply.set("blessid", text(std::to_string(blessid)));
        reply.set("blessnum", number(blessingCount(call.db, photoid)));
        return reply;
    });

    api.add("revertbless", Access::Owner, Effect::Writes, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        if (!visiblePhoto(call, photoid)) return failure("照片不存在或已被删除");
        // COALESCE(parent, id) maps a reply to the top blessing of its thread. Blessid 7 with
        // parent 3 gives thread 3, and a top-level blessid 3 also gives 3, so replying to a reply
        // files under the same thread.
        Statement& row =
            call.db.query("SELECT COALESCE(parent, id) FROM blessings WHERE id = ? AND photoid = ?",
                          call.number("blessid").value_or(0), photoid);
        if (!row.step()) return failure("这条祝福已被删除");
        std::int64_t thread = row.integer(0);
        // A reply answers the blessing's author or somebody who already replied under it;
        // any other addressee would let anyone drop messages into any inbox.
        auto replyuid = call.number("replyuid").value_or(0);
        // ?1 and ?2 are numbered placeholders used more than once. A replyuid that is missing (0)
        // or absent from the thread finds no row.
        if (!call.db.scalar("SELECT 1 FROM blessings WHERE (id = ?1 OR parent = ?1) AND userid = ?2 LIMIT 1",
                            thread, replyuid))
            return failure("回复的用户不存在");
        auto content = blessingText(call, "replyblessdesc");
        if (!content) return failure("请输入回复内容");
        std::string now = call.context.nowText();
        std::int64_t replyid = *call.db.scalar("INSERT INTO blessings(photoid, userid, parent, replyuid, "
                                               "content, created) VALUES(?, ?, ?, ?, ?, ?) "
                                               "RETURNING id",
                                               photoid, call.viewer, thread, replyuid, *content, now);
        // A type 1 message points at the thread and at the new reply. Replying to oneself creates
        // no message.
        if (replyuid != call.viewer)
            call.db.run("INSERT INTO messages(userid, type, blessid, replyid, created) VALUES(?, 1, ?, ?, ?)",
                        replyuid, thread, replyid, now);
        JsonValue reply = success();
        reply.set("replyid", text(std::to_string(replyid)));
        return reply;
    });

    api.add("replylist", Access::Owner, Effect::Reads, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        auto photo = visiblePhoto(call, photoid);
        if (!photo) return failure("照片不存在或已被删除");
        auto blessid = call.number("blessid").value_or(0);
        platform::Date now = platform::Date::now();
        // The LEFT JOIN keeps replies whose addressee has no user row, giving them an empty
        // replyusername. The inner join drops replies whose author row is gone. Replies come
        // oldest first and are not paged; a blessid that is itself a reply matches no rows.
        Statement& rows = call.db.query(
            "SELECT r.id, r.userid, u.username, r.replyuid, COALESCE(t.username, ''), r.content, r.created "
            "FROM blessings r JOIN users u ON u.id = r.userid LEFT JOIN users t ON t.id = r.replyuid "
            "WHERE r.parent = ? AND r.photoid = ? ORDER BY r.id",
            blessid, photoid);
        struct Row {
            std::int64_t id, userid, replyuid;
            std::string username, replyname, content, created;
        };
        std::vector<Row> found;
        while (rows.step())
            found.push_back({rows.integer(0), rows.integer(1), rows.integer(3), rows.text(2), rows.text(4),
                             rows.text(5), rows.text(6)});
        JsonValue list = JsonValue::array();
        for (const Row& row : found) {
            JsonValue item = JsonValue::object();
            item.set("id", text(std::to_string(row.id)));
            item.set("userid", text(std::to_string(row.userid)));
            item.set("username", text(row.username));
            item.set("replyuid", text(std::to_string(row.replyuid)));
            item.set("replyusername", text(row.replyname));
            item.set("replyblessdesc", text(row.content));
            item.set("blessdate", text(row.created));
            item.set("difftime", text(relativeTime(row.created, now)));
            item.set("photoid", text(std::to_string(photoid)));
            item.set("photourl", text(call.context.fileUrl(photo->thumb)));
            item.set("avatar", text(avatarUrl(call.context, call.db, row.userid)));
            list.append(item);
        }
        JsonValue reply = success();
        // count is the number of replies returned, not a total across pages.
        reply.set("count", number(static_cast<std::int64_t>(found.size())));
        reply.set("blessresult", list);
        return reply;
    });

    // A blessing or a reply goes away when its author or the photo's owner deletes it.
    api.add("deletebless", Access::Owner, Effect::Writes, [](Call& call) {
        // No visibility check runs here; the author and the photo's owner are read from the
        // blessing's own row.
        auto blessid = call.number("blessid").value_or(0);
        Statement& row = call.db.query("SELECT s.userid, s.photoid, p.userid FROM blessings s "
                                       "JOIN photos p ON p.id = s.photoid WHERE s.id = ?",
                                       blessid);
        if (!row.step()) return failure("这条祝福已被删除");
        std::int64_t author = row.integer(0), photoid = row.integer(1), owner = row.integer(2);
        if (call.viewer != author && call.viewer != owner) return failure("只能删除自己的祝福");
        call.db.run("DELETE FROM blessings WHERE id = ?", blessid);
        JsonValue reply = success();
        // The count is taken again after the delete, so deleting a reply leaves it unchanged.
        reply.set("blessnum", number(blessingCount(call.db, photoid)));
        return reply;
    });

    api.add("islike", Access::Owner, Effect::Reads, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        if (!visiblePhoto(call, photoid)) return failure("照片不存在或已被删除");
        JsonValue reply = success();
        bool liked =
            call.db.scalar("SELECT 1 FROM likes WHERE photoid = ? AND userid = ?", photoid, call.viewer)
                .has_value();
        // The flag goes out as the number 1 or 0.
        reply.set("islike", number(liked ? 1 : 0));
        return reply;
    });

    // One like per user and photo; liking again changes nothing and answers the count.
    api.add("like", Access::Owner, Effect::Writes, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        auto photo = visiblePhoto(call, photoid);
        if (!photo) return failure("照片不存在或已被删除");
        // ON CONFLICT DO NOTHING makes run() answer 0 for a repeat like, so the counter and the
        // notice move only for a new like.
        if (call.db.run("INSERT INTO likes(photoid, userid) VALUES(?, ?) ON CONFLICT DO NOTHING", photoid,
                        call.viewer) > 0) {
            call.db.run("UPDATE photos SET likenum = likenum + 1 WHERE id = ?", photoid);
            addNotice(call.db, photo->owner, likedNotice, call.viewer, photoid);
        }
        // The count is read back after the increment. featureWhenPopular also runs on a repeat
        // like, and relies on its own checks to skip a photo that is already featured.
        std::int64_t likes = call.db.scalar("SELECT likenum FROM photos WHERE id = ?", photoid).value_or(0);
        featureWhenPopular(call, photoid, likes);
        JsonValue reply = success();
        reply.set("likenum", number(likes));
        return reply;
    });
}

} // namespace tendril::service
