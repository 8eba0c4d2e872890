// Photo walls, feeds, the detail, publishing, editing, deleting and the view counter.
#include "Api.h"
#include "Directory.h"
#include "Endpoints.h"
#include "JsonText.h"
#include "Paging.h"
#include "PictureFiles.h"
#include "Replies.h"
#include "TextRules.h"
#include "platform/foundation/Log.h"

#include <httplib.h>

namespace tendril::service {

namespace {

// Photos of users whose albums `viewer` may see: public albums, its own, its family's.
const char* const visibleToViewer =
    "(u.album_private = 0 OR p.userid = ?1 OR "
    "COALESCE((SELECT ownerid FROM family WHERE memberid = p.userid), p.userid) = "
    "COALESCE((SELECT ownerid FROM family WHERE memberid = ?1), ?1))";

// A page of photos, written as text (these lists are the busiest calls). `extra` adds
// keys of the caller's own after the envelope.
Reply pagedPhotos(Call& call, const std::string& where, const std::string& order, const Page& page,
                  std::int64_t subject, const std::function<void(JsonText&)>& extra = {}) {
    // In each where clause, ?1 is the viewer and ?2 is the subject. The count binds only these
    // two, and the list also binds ?3 (page size) and ?4 (offset). The "(?1 = ?1)" and "(?2 = ?2)"
    // terms used by the callers make every clause reference both of the parameters that are always
    // bound.
    std::int64_t total =
        call.db
            .scalar("SELECT COUNT(*) FROM photos p JOIN users u ON u.id = p.userid WHERE " + where,
                    call.viewer, subject)
            .value_or(0);
    // Reserves 1 KiB plus 1 KiB per row. For example, a page size of 20 reserves 21504 bytes.
    JsonText out(1024 + 1024 * static_cast<std::size_t>(page.size));
    out.beginObject();
    // The keys come out in this order: code, message, pageoffset, total, then any keys from
    // `extra`, then searchresult.
    out.key("code").number(successCode).key("message").string("");
    out.key("pageoffset").number(page.number).key("total").number(total);
    if (extra) extra(out);
    out.key("searchresult").beginArray();
    Statement& rows = call.db.query(std::string("SELECT ") + photoColumns + " WHERE " + where + " ORDER BY " +
                                        order + " LIMIT ?3 OFFSET ?4",
                                    call.viewer, subject, page.size, page.offset());
    while (rows.step()) writePhotoItem(out, call.context, rows);
    out.endArray().endObject();
    return Reply::written(out.take());
}

// A blank "shoottime" means now. Any other value goes through normalisedDateTime, and its empty
// result makes the callers reply with a failure.
std::optional<std::string> shootTime(Call& call) {
    std::string value = call.field("shoottime");
    if (trimmed(value).empty()) return call.context.nowText();
    return normalisedDateTime(value);
}

} // namespace

void addPhotoEndpoints(Api& api) {
    // "userid" names the wall: the signed-in user's own, or another family's on its page.
    api.add("getphotolist", Access::Session, Effect::Reads, [](Call& call) -> Reply {
        auto subject = call.number("userid");
        if (!subject || !findUser(call.db, *subject)) return failure("用户不存在");
        Page page = pageOf(call, 20, 100);
        // Counts only top-level blessings (parent IS NULL) on the subject's photos. The count is
        // taken before the access check but is sent only when the album is visible.
        std::int64_t blessnum =
            call.db
                .scalar("SELECT COUNT(*) FROM blessings s JOIN photos p ON p.id = s.photoid "
                        "WHERE p.userid = ? AND s.parent IS NULL",
                        *subject)
                .value_or(0);
        // A hidden album still gets a success reply, with album_encrypt "true", zero counts and an
        // empty list.
        if (!canViewAlbum(call.db, call.viewer, *subject)) {
            JsonValue reply = success();
            reply.set("album_encrypt", text("true"));
            reply.set("pageoffset", number(page.number));
            reply.set("total", number(0));
            reply.set("blessnum", number(0));
            reply.set("searchresult", JsonValue::array());
            return reply;
        }
        // Visibility was already settled by canViewAlbum, so this clause filters only by owner and
        // does not add visibleToViewer.
        return pagedPhotos(call, "p.userid = ?2 AND (?1 = ?1)", "p.shoottime DESC, p.id DESC", page, *subject,
                           [&](JsonText& out) {
                               out.key("blessnum").number(blessnum);
                               out.key("album_encrypt").string("false");
                           });
    });

    api.add("getattenphotos", Access::Owner, Effect::Reads, [](Call& call) -> Reply {
        // Shows photos by users the viewer follows, still filtered by visibleToViewer. The subject
        // is 0 here, and the clause references it only through the (?2 = ?2) term.
        return pagedPhotos(
            call,
            std::string("p.userid IN (SELECT attentuid FROM follows WHERE userid = ?1) AND (?2 = ?2) AND ") +
                visibleToViewer,
            "p.id DESC", pageOf(call, 20, 100), 0);
    });

    api.add("getshowphotos", Access::Owner, Effect::Reads, [](Call& call) -> Reply {
        // Only featured photos from public albums are shown, with the highest featured value
        // first.
        return pagedPhotos(call,
                           std::string("p.featured > 0 AND u.album_private = 0 AND (?1 = ?1) AND (?2 = ?2)"),
                           "p.featured DESC, p.id DESC", pageOf(call, 20, 100), 0);
    });

    api.add("getphotodetail", Access::Session, Effect::Reads, [](Call& call) {
        auto photoid = call.number("photoid");
        Statement& row =
            call.db.query(std::string("SELECT ") + photoColumns + " WHERE p.id = ?", photoid.value_or(0));
        // A missing "photoid" becomes 0, which gives the not-found failure.
        if (!row.step()) return failure("照片不存在或已被删除");
        JsonValue item = photoItem(call.context, row);
        std::int64_t owner = row.integer(1);
        // The owner read from column 1 decides access, and the check runs only after the row is
        // found.
        if (!canViewAlbum(call.db, call.viewer, owner)) return failure("只有好友才能查看哦");
        JsonValue detail = JsonValue::object();
        // Four keys are renamed for the detail reply: bigphotourl becomes photourl, userphotourl
        // becomes avatar, and photoswidth and photosheight lose the "s". All other keys are copied
        // as they are.
        for (const auto& [key, value] : item.entries()) {
            if (key == "bigphotourl")
                detail.set("photourl", value);
            else if (key == "userphotourl")
                detail.set("avatar", value);
            else if (key == "photoswidth")
                detail.set("photowidth", value);
            else if (key == "photosheight")
                detail.set("photoheight", value);
            else
                detail.set(key, value);
        }
        JsonValue reply = success();
        reply.set("photodetail", detail);
        return reply;
    });

    api.add("viewphoto", Access::Owner, Effect::Writes, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        auto owner = call.db.scalar("SELECT userid FROM photos WHERE id = ?", photoid);
        if (!owner) return failure("照片不存在或已被删除");
        if (!canViewAlbum(call.db, call.viewer, *owner)) return failure("只有好友才能查看哦");
        // The count is increased first and then read back, so the reply includes this view.
        call.db.run("UPDATE photos SET viewnum = viewnum + 1 WHERE id = ?", photoid);
        JsonValue reply = success();
        reply.set("viewnum",
                  number(call.db.scalar("SELECT viewnum FROM photos WHERE id = ?", photoid).value_or(0)));
        return reply;
    });

    api.add("deletephoto", Access::Owner, Effect::Writes, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        Statement& row = call.db.query("SELECT userid, file, thumb FROM photos WHERE id = ?", photoid);
        if (!row.step()) return failure("照片不存在或已被删除");
        if (row.integer(0) != call.viewer) return failure("只能删除自己的照片");
        std::string file = row.text(1), thumb = row.text(2);
        // The row is deleted before the two files are removed.
        call.db.run("DELETE FROM photos WHERE id = ?", photoid);
        removePicture(call.context, file);
        removePicture(call.context, thumb);
        // A failure reply built with successCode carries a message under the success code.
        return failure("删除成功", successCode);
    });

    api.add("lssuephoto", Access::Owner, Effect::Writes, [](Call& call) {
        auto* photo = call.file("photo");
        if (!photo) return failure("没有收到照片");
        // Every field is checked before the picture is stored, so a rejected request never reaches
        // storePhoto.
        auto shoottime = shootTime(call);
        if (!shoottime) return failure("拍摄时间格式不正确");
        std::string description = trimmed(call.field("desc"));
        std::string place = trimmed(call.field("shootplace"));
        if (description.size() > call.context.config.maxTextBytes || place.size() > 200)
            return failure("描述太长了");
        // The picture is stored through call.unlocked before any row is inserted. If storing
        // fails, its error message becomes the failure text.
        auto stored = call.unlocked([&] { return storePhoto(call.context, photo->content); });
        if (!stored) return failure(stored.error().message);
        std::string now = call.context.nowText();
        // RETURNING id gives the new photo's id. The source column is always set to '1' here.
        std::int64_t photoid = *call.db.scalar(
            "INSERT INTO photos(userid, file, thumb, width, height, description, shootplace, shoottime, "
            "source, created, updated) VALUES(?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?) RETURNING id",
            call.viewer, stored.value().file, stored.value().thumb, stored.value().width,
            stored.value().height, description, place, *shoottime, now, now);
        platform::logInfo("photo ", photoid, " published by ", call.viewer, " (", stored.value().width, "x",
                          stored.value().height, ")");
        JsonValue reply = success();
        reply.set("photoid", text(std::to_string(photoid)));
        reply.set("bigphotourl", text(call.context.fileUrl(stored.value().file)));
        reply.set("smallphotourl", text(call.context.fileUrl(stored.value().thumb)));
        reply.set("photoswidth", number(stored.value().width));
        reply.set("photosheight", number(stored.value().height));
        return reply;
    });

    api.add("updatephoto", Access::Owner, Effect::Writes, [](Call& call) {
        auto photoid = call.number("photoid").value_or(0);
        auto owner = call.db.scalar("SELECT userid FROM photos WHERE id = ?", photoid);
        if (!owner) return failure("照片不存在或已被删除");
        if (*owner != call.viewer) return failure("只能修改自己的照片");
        // As when publishing, a blank shoot time is replaced by the current time.
        auto shoottime = shootTime(call);
        if (!shoottime) return failure("拍摄时间格式不正确");
        std::string description = trimmed(call.field("desc"));
        std::string place = trimmed(call.field("shootplace"));
        if (description.size() > call.context.config.maxTextBytes || place.size() > 200)
            return failure("描述太长了");
        call.db.run(
            "UPDATE photos SET description = ?, shootplace = ?, shoottime = ?, updated = ? WHERE id = ?",
            description, place, *shoottime, call.context.nowText(), photoid);
        return success();
    });
}

} // namespace tendril::service
