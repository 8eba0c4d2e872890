// Album privacy, upload quality, the notice banner and the feedback thread.
#include "Api.h"
#include "Directory.h"
#include "Endpoints.h"
#include "Replies.h"
#include "TextRules.h"

namespace tendril::service {

// Registers the settings handlers. Each handler reads its fields from the call and answers with a
// success or failure reply.
void addSettingsEndpoints(Api& api) {
    api.add("encryalbum", Access::Owner, Effect::Writes, [](Call& call) {
        std::string encrypt = call.field("encrypt");
        // Only the exact strings true and false are accepted; the flag is stored as 1 or 0.
        if (encrypt != "true" && encrypt != "false") return failure("参数错误");
        call.db.run("UPDATE users SET album_private = ? WHERE id = ?", encrypt == "true" ? 1 : 0,
                    call.viewer);
        return success();
    });

    api.add("setphotoquality", Access::Owner, Effect::Writes, [](Call& call) {
        std::string quality = call.field("quality");
        // Quality must be one of the four single digits 0 to 3, and it is stored as the text that
        // was sent.
        if (quality != "0" && quality != "1" && quality != "2" && quality != "3") return failure("参数错误");
        // run answers the number of changed rows, so 0 means the viewer has no babies row yet, and
        // the handler fails instead of inserting one.
        if (call.db.run("UPDATE babies SET quality = ? WHERE userid = ?", quality, call.viewer) == 0)
            return failure("请先填写宝宝资料");
        return success();
    });

    api.add("getnoticehtml", Access::Owner, Effect::Reads, [](Call& call) {
        JsonValue reply = success();
        reply.set(
            "noticeresult",
            text(call.db.scalarText("SELECT value FROM settings WHERE key = 'notice_html'").value_or("")));
        // A missing height is read as the text 0, and when parseId gives nothing the reply still
        // carries 0.
        auto height = parseId(
            call.db.scalarText("SELECT value FROM settings WHERE key = 'notice_height'").value_or("0"));
        reply.set("height", number(height.value_or(0)));
        return reply;
    });

    api.add(
        "feedback", Access::Owner, Effect::Writes,
        [](Call& call) {
            std::string content = call.field("content");
            if (trimmed(content).empty()) return failure("内容不能为空，请输入");
            // Emptiness is judged on the trimmed text, but the size limit and the stored row use
            // the text as sent, so surrounding spaces count toward maxTextBytes.
            if (content.size() > call.context.config.maxTextBytes) return failure("内容太长了");
            auto user = findUser(call.db, call.viewer);
            // This is checked before the insert below, so first is true only while the viewer has
            // no feedback row yet. The team's automatic answer is therefore added once per user.
            bool first = !call.db.scalar("SELECT 1 FROM feedback WHERE userid = ?", call.viewer);
            std::string now = call.context.nowText();
            call.db.run(
                "INSERT INTO feedback(userid, author, from_team, content, created) VALUES(?, ?, 0, ?, ?)",
                call.viewer, user->username, content, now);
            if (first)
                call.db.run(
                    "INSERT INTO feedback(userid, author, from_team, content, created) VALUES(?, ?, 1, ?, ?)",
                    call.viewer, "Tendril团队", "感谢您的反馈，我们会尽快回复您。", now);
            return success();
        },
        "authorUid");

    api.add(
        "getfeedbacklist", Access::Owner, Effect::Reads,
        [](Call& call) {
            JsonValue posts = JsonValue::array();
            Statement& rows = call.db.query(
                "SELECT from_team, author, content, created FROM feedback WHERE userid = ? ORDER BY id",
                call.viewer);
            while (rows.step()) {
                JsonValue post = JsonValue::object();
                // from_team is 1 on the team's rows, so isMy is 0 for those and 1 for the viewer's
                // own posts.
                post.set("isMy", number(rows.integer(0) ? 0 : 1));
                post.set("author", text(rows.text(1)));
                post.set("content", text(rows.text(2)));
                post.set("createdAt", text(rows.text(3)));
                posts.append(post);
            }
            // An empty thread is answered as a failure carrying noFeedbackCode, not as an empty
            // list.
            if (posts.size() == 0) return failure("还没有反馈", noFeedbackCode);
            JsonValue reply = success();
            reply.set("posts", posts);
            return reply;
        },
        "uid");
}

} // namespace tendril::service
