// Follows, fans, another user's data and the community friends.
#include "Api.h"
#include "Directory.h"
#include "Endpoints.h"
#include "Paging.h"
#include "Replies.h"

#include <sstream>

namespace tendril::service {

namespace {

// Splits a comma-separated list into ids, drops pieces that parseId rejects, and stops once limit
// ids are collected. With limit 2, "4,7,9" gives 4 and 7. Duplicates are kept.
std::vector<std::int64_t> idList(std::string_view joined, std::size_t limit) {
    std::vector<std::int64_t> ids;
    std::size_t start = 0;
    // After a trailing comma, start equals the size, so a last empty piece is still offered to
    // parseId. The break when no comma is found ends the loop.
    while (start <= joined.size() && ids.size() < limit) {
        std::size_t comma = joined.find(',', start);
        std::string_view piece =
            joined.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (auto id = parseId(piece)) ids.push_back(*id);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return ids;
}

// Builds the public fields of one account. A missing user or baby leaves its fields empty instead
// of failing.
JsonValue personItem(Call& call, std::int64_t userid) {
    auto user = findUser(call.db, userid);
    auto baby = findBaby(call.db, userid);
    JsonValue item = JsonValue::object();
    item.set("userid", text(std::to_string(userid)));
    item.set("username", text(user ? user->username : std::string()));
    item.set("babyname", text(baby ? baby->nickname : std::string()));
    item.set("gender", text(baby ? baby->gender : std::string()));
    item.set("avatar", text(avatarUrl(call.context, call.db, userid)));
    return item;
}

JsonValue peopleList(Call& call, const std::string& countSql, const std::string& listSql) {
    Page page = pageOf(call, 10000, 10000);
    // The count comes from its own query, so total counts every matching row while searchresult
    // holds only one page.
    std::int64_t total = call.db.scalar(countSql, call.viewer).value_or(0);
    // The ids are gathered first, so the list statement is stepped to its end before personItem
    // runs its own queries on the same connection.
    std::vector<std::int64_t> ids;
    Statement& rows = call.db.query(listSql, call.viewer, page.size, page.offset());
    while (rows.step()) ids.push_back(rows.integer(0));
    JsonValue list = JsonValue::array();
    for (std::int64_t id : ids) list.append(personItem(call, id));
    JsonValue reply = success();
    // pageoffset carries the page number, not the row offset.
    reply.set("pageoffset", number(page.number));
    reply.set("total", number(total));
    reply.set("searchresult", list);
    return reply;
}

} // namespace

void addSocialEndpoints(Api& api) {
    api.add("attentionuser", Access::Owner, Effect::Writes, [](Call& call) {
        // Missing fields read as 0; an operate of 0 ends at the final failure.
        auto target = call.number("attentUid").value_or(0);
        auto operate = call.number("operate").value_or(0);
        // This is checked before the lookup, so following oneself fails even though the account
        // exists.
        if (target == call.viewer) return failure("不能关注自己");
        if (!findUser(call.db, target)) return failure("用户不存在");
        if (operate == 1) {
            // ON CONFLICT DO NOTHING makes a repeated follow change no rows, so the target gets a
            // new-fan notice only when a row is actually added. Following again after an unfollow
            // adds a row and notifies again.
            if (call.db.run(
                    "INSERT INTO follows(userid, attentuid, created) VALUES(?, ?, ?) ON CONFLICT DO NOTHING",
                    call.viewer, target, call.context.nowText()) > 0)
                addNotice(call.db, target, newFanNotice, call.viewer, 0);
            return success();
        }
        if (operate == -1) {
            // Unfollowing someone who is not followed changes nothing and still succeeds.
            call.db.run("DELETE FROM follows WHERE userid = ? AND attentuid = ?", call.viewer, target);
            return success();
        }
        return failure("参数错误");
    });

    api.add("isattentionuser", Access::Owner, Effect::Reads, [](Call& call) {
        std::string answer;
        // Answers the requested ids that the viewer follows, comma-joined in request order. At
        // most 1000 ids are checked, and an id repeated in the request repeats in the answer.
        for (std::int64_t id : idList(call.field("attentUids"), 1000)) {
            if (!follows(call.db, call.viewer, id)) continue;
            if (!answer.empty()) answer += ",";
            answer += std::to_string(id);
        }
        JsonValue reply = success();
        reply.set("attentUids", text(answer));
        return reply;
    });

    api.add("getattentionlist", Access::Owner, Effect::Reads, [](Call& call) {
        return peopleList(call, "SELECT COUNT(*) FROM follows WHERE userid = ?",
                          "SELECT attentuid FROM follows WHERE userid = ? ORDER BY created DESC, attentuid "
                          "LIMIT ? OFFSET ?");
    });

    api.add("getfanslist", Access::Owner, Effect::Reads, [](Call& call) {
        return peopleList(
            call, "SELECT COUNT(*) FROM follows WHERE attentuid = ?",
            "SELECT userid FROM follows WHERE attentuid = ? ORDER BY created DESC, userid LIMIT ? OFFSET ?");
    });

    // "userid" carries the other account here.
    api.add("getuserinfo", Access::Session, Effect::Reads, [](Call& call) {
        auto userid = call.number("userid").value_or(0);
        if (!findUser(call.db, userid)) return failure("用户不存在");
        JsonValue info = personItem(call, userid);
        info.set("attenflg", text(follows(call.db, call.viewer, userid) ? "YES" : "NO"));
        info.set(
            "fansnum",
            number(call.db.scalar("SELECT COUNT(*) FROM follows WHERE attentuid = ?", userid).value_or(0)));
        info.set("attentionnum",
                 number(call.db.scalar("SELECT COUNT(*) FROM follows WHERE userid = ?", userid).value_or(0)));
        // When the album is not visible to the viewer, the reply marks it encrypted and reports
        // zero photos instead of the real count.
        bool visible = canViewAlbum(call.db, call.viewer, userid);
        info.set("album_encrypt", text(visible ? "false" : "true"));
        info.set(
            "photonum",
            number(visible
                       ? call.db.scalar("SELECT COUNT(*) FROM photos WHERE userid = ?", userid).value_or(0)
                       : 0));
        JsonValue reply = success();
        reply.set("userinfo", info);
        return reply;
    });

    // The community of this service is its own members: friends are the accounts the
    // user and the other follow both ways.
    api.add("getqartofriends", Access::Owner, Effect::Reads, [](Call& call) {
        std::vector<std::int64_t> ids;
        // The self join keeps only follows that are matched by a follow back from the other
        // account, ordered by the friend's id.
        Statement& rows =
            call.db.query("SELECT a.attentuid FROM follows a JOIN follows b ON b.userid = a.attentuid "
                          "AND b.attentuid = a.userid WHERE a.userid = ? ORDER BY a.attentuid",
                          call.viewer);
        while (rows.step()) ids.push_back(rows.integer(0));
        JsonValue list = JsonValue::array();
        for (std::int64_t id : ids) {
            JsonValue item = JsonValue::object();
            item.set("friendID", text(std::to_string(id)));
            item.set("friendname", text(findUser(call.db, id)->username));
            item.set("photourl", text(avatarUrl(call.context, call.db, id)));
            list.append(item);
        }
        JsonValue reply = success();
        reply.set("friendinfo", list);
        return reply;
    });

    api.add("sendinvitation", Access::Owner, Effect::Writes, [](Call& call) {
        // At most 500 ids are taken. If any of them is the viewer or names no account, the whole
        // request fails before anything is written.
        std::vector<std::int64_t> ids = idList(call.field("friends"), 500);
        if (ids.empty()) return failure("您还没有邀请好友");
        for (std::int64_t id : ids) {
            if (id == call.viewer || !findUser(call.db, id)) return failure("好友不存在");
        }
        // Inviting the same friend again refreshes the created time instead of adding a second
        // row.
        for (std::int64_t id : ids)
            call.db.run("INSERT INTO community_invitations(userid, friendid, created) VALUES(?, ?, ?) "
                        "ON CONFLICT(userid, friendid) DO UPDATE SET created = excluded.created",
                        call.viewer, id, call.context.nowText());
        return success();
    });
}

} // namespace tendril::service
