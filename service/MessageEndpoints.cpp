// The message centre: received blessings and replies, notices, their new marks.
#include "Api.h"
#include "CalendarText.h"
#include "Directory.h"
#include "Endpoints.h"
#include "Paging.h"
#include "Replies.h"
#include "platform/foundation/Date.h"

namespace tendril::service {

namespace {

// "pageoffset" is the page number counted from 1, "total" is the count over all pages, and "count"
// is the number of rows on this page.
void setListEnvelope(JsonValue& reply, const Page& page, std::int64_t total, std::int64_t count) {
    reply.set("pageoffset", number(page.number));
    reply.set("total", number(total));
    reply.set("count", number(count));
}

// Lists the viewer's messages with the newest id first, paged with 10 per page by default and at
// most 100.
JsonValue blessingMessages(Call& call) {
    Page page = pageOf(call, 10, 100);
    platform::Date now = platform::Date::now();
    std::int64_t total =
        call.db.scalar("SELECT COUNT(*) FROM messages WHERE userid = ?", call.viewer).value_or(0);
    // For a reply (type 1) the person is the one who replied, the text the reply, and the
    // quoted blessing the user's own; for a blessing (type 0) the person is its author.
    Statement& rows = call.db.query(
        "SELECT m.id, m.type, m.isnew, m.created, s.id, s.content, p.id, p.thumb, p.width, p.height, "
        "p.userid, "
        "COALESCE(r.userid, s.userid), COALESCE(r.content, ''), COALESCE(r.created, s.created) "
        "FROM messages m JOIN blessings s ON s.id = m.blessid JOIN photos p ON p.id = s.photoid "
        "LEFT JOIN blessings r ON r.id = m.replyid WHERE m.userid = ? ORDER BY m.id DESC LIMIT ? OFFSET ?",
        call.viewer, page.size, page.offset());
    // The fields are filled by column index, integers first and then texts, not in query order.
    // For example, blessid is column 4 and thumb is column 7. `date` is column 13, which is the
    // reply's time when there is a reply and the blessing's time otherwise.
    struct Row {
        std::int64_t id, type, isnew, blessid, photoid, width, height, photouser, person;
        std::string created, blessing, thumb, reply, date;
    };
    // All rows are read into `found` first. Only then does the loop run findUser and avatarUrl,
    // which query call.db themselves.
    std::vector<Row> found;
    while (rows.step())
        found.push_back({rows.integer(0), rows.integer(1), rows.integer(2), rows.integer(4), rows.integer(6),
                         rows.integer(8), rows.integer(9), rows.integer(10), rows.integer(11), rows.text(3),
                         rows.text(5), rows.text(7), rows.text(12), rows.text(13)});
    JsonValue list = JsonValue::array();
    for (const Row& row : found) {
        JsonValue item = JsonValue::object();
        auto person = findUser(call.db, row.person);
        item.set("id", text(std::to_string(row.id)));
        item.set("type", number(row.type));
        item.set("isnew", number(row.isnew));
        item.set("blessid", text(std::to_string(row.blessid)));
        item.set("userid", text(std::to_string(row.person)));
        // If the person is not found, username is sent as an empty string.
        item.set("username", text(person ? person->username : std::string()));
        item.set("avatar", text(avatarUrl(call.context, call.db, row.person)));
        item.set("blessdesc", text(row.blessing));
        item.set("replyblessdesc", text(row.reply));
        item.set("blessdate", text(row.date));
        // difftime is measured from the reply or blessing time in row.date, not from the message's
        // own created time.
        item.set("difftime", text(relativeTime(row.date, now)));
        item.set("photoid", text(std::to_string(row.photoid)));
        item.set("photourl", text(call.context.fileUrl(row.thumb)));
        item.set("photoswidth", number(row.width));
        item.set("photosheight", number(row.height));
        item.set("photouserid", text(std::to_string(row.photouser)));
        list.append(item);
    }
    JsonValue reply = success();
    setListEnvelope(reply, page, total, static_cast<std::int64_t>(found.size()));
    reply.set("blessresult", list);
    return reply;
}

// Lists the viewer's notices in the same paging. Here both the sender and the photo are optional.
JsonValue noticeList(Call& call) {
    Page page = pageOf(call, 10, 100);
    platform::Date now = platform::Date::now();
    std::int64_t total =
        call.db.scalar("SELECT COUNT(*) FROM notices WHERE userid = ?", call.viewer).value_or(0);
    Statement& rows = call.db.query(
        "SELECT n.id, n.type, n.isnew, n.created, n.source, COALESCE(n.fromuid, 0), COALESCE(n.photoid, 0), "
        "COALESCE(p.thumb, ''), COALESCE(p.width, 0), COALESCE(p.height, 0), COALESCE(p.userid, 0) "
        "FROM notices n LEFT JOIN photos p ON p.id = n.photoid WHERE n.userid = ? ORDER BY n.id DESC LIMIT ? "
        "OFFSET ?",
        call.viewer, page.size, page.offset());
    // The COALESCE calls turn a missing sender or photo into 0 or an empty string, so a 0 in from,
    // photoid or photouser means there is none.
    struct Row {
        std::int64_t id, type, isnew, source, from, photoid, width, height, photouser;
        std::string created, thumb;
    };
    std::vector<Row> found;
    while (rows.step())
        found.push_back({rows.integer(0), rows.integer(1), rows.integer(2), rows.integer(4), rows.integer(5),
                         rows.integer(6), rows.integer(8), rows.integer(9), rows.integer(10), rows.text(3),
                         rows.text(7)});
    JsonValue list = JsonValue::array();
    for (const Row& row : found) {
        // With no sender (from is 0), both lookups are skipped, and userid, username, userphotourl
        // and the baby fields are sent as empty strings.
        auto person = row.from ? findUser(call.db, row.from) : std::nullopt;
        auto baby = row.from ? findBaby(call.db, row.from) : std::nullopt;
        JsonValue item = JsonValue::object();
        item.set("id", text(std::to_string(row.id)));
        item.set("type", number(row.type));
        item.set("isnew", number(row.isnew));
        item.set("userid", text(row.from ? std::to_string(row.from) : std::string()));
        item.set("username", text(person ? person->username : std::string()));
        item.set("userphotourl", text(row.from ? avatarUrl(call.context, call.db, row.from) : std::string()));
        item.set("babyname", text(baby ? baby->nickname : std::string()));
        item.set("babygender", text(baby ? baby->gender : std::string()));
        item.set("photoid", text(row.photoid ? std::to_string(row.photoid) : std::string()));
        item.set("smallphotourl", text(call.context.fileUrl(row.thumb)));
        item.set("photoswidth", number(row.width));
        item.set("photosheight", number(row.height));
        item.set("photouserid", text(row.photouser ? std::to_string(row.photouser) : std::string()));
        // Unlike the message list, difftime here is measured from the notice's own created time.
        item.set("difftime", text(relativeTime(row.created, now)));
        item.set("date", text(row.created));
        item.set("source", number(row.source));
        list.append(item);
    }
    JsonValue reply = success();
    setListEnvelope(reply, page, total, static_cast<std::int64_t>(found.size()));
    reply.set("searchresult", list);
    return reply;
}

} // namespace

void addMessageEndpoints(Api& api) {
    api.add("getblesslistbyuser", Access::Owner, Effect::Reads, blessingMessages);
    api.add("getnoticelistbyuser", Access::Owner, Effect::Reads, noticeList);

    // The "blessid" field carries the message id (messages.id), and a missing field becomes 0. The
    // userid condition limits the delete to the viewer's own messages. A message that belongs to
    // someone else therefore gives the same failure as one that does not exist, because no row is
    // deleted.
    api.add("deleteblessmsg", Access::Owner, Effect::Writes, [](Call& call) {
        if (call.db.run("DELETE FROM messages WHERE id = ? AND userid = ?",
                        call.number("blessid").value_or(0), call.viewer) == 0)
            return failure("消息不存在");
        return success();
    });

    // The "id" field names the notice. As with messages, it is deleted only if it belongs to the
    // viewer.
    api.add("deletenoticemsg", Access::Owner, Effect::Writes, [](Call& call) {
        if (call.db.run("DELETE FROM notices WHERE id = ? AND userid = ?", call.number("id").value_or(0),
                        call.viewer) == 0)
            return failure("提醒不存在");
        return success();
    });

    // Marks every notice of the viewer as read. The isnew <> 0 condition limits the write to rows
    // that actually change.
    api.add("updatenoticenewflag", Access::Owner, Effect::Writes, [](Call& call) {
        call.db.run("UPDATE notices SET isnew = 0 WHERE userid = ? AND isnew <> 0", call.viewer);
        return success();
    });

    // Counts the viewer's unread messages. updateblessnewflag resets this count to 0.
    api.add("getblessnewcount", Access::Owner, Effect::Reads, [](Call& call) {
        JsonValue reply = success();
        reply.set(
            "newcount",
            number(
                call.db.scalar("SELECT COUNT(*) FROM messages WHERE userid = ? AND isnew <> 0", call.viewer)
                    .value_or(0)));
        return reply;
    });

    api.add("updateblessnewflag", Access::Owner, Effect::Writes, [](Call& call) {
        call.db.run("UPDATE messages SET isnew = 0 WHERE userid = ? AND isnew <> 0", call.viewer);
        return success();
    });
}

} // namespace tendril::service
