// Mobile binding with verification codes, the phone book and contact invitations.
#include "Api.h"
#include "Directory.h"
#include "Endpoints.h"
#include "Replies.h"
#include "Secrets.h"
#include "TextRules.h"
#include "net/JsonParser.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

namespace tendril::service {

namespace {

// There is no SMS gateway: the code goes to the service log (and, in development, to
// the code reader). The database keeps only its digest.
bool validMobile(const std::string& digits) { return digits.size() >= 6 && digits.size() <= 15; }

// The states used here are 0 for no number, 1 for a code sent and not yet verified, and 2 for
// verified. Only status 2 counts when checking whether another account already holds a number.
void setBinding(Connection& db, std::int64_t userid, const std::string& mobile, int status) {
    db.run("UPDATE users SET mobile = ?, mobile_status = ? WHERE id = ?", mobile, status, userid);
}

// Contact states: 0 not a member and not invited, 1 invited, 2 a member the user
// follows, 3 a member the user does not follow.
int contactState(Call& call, const std::string& normalized, std::optional<std::int64_t> member) {
    // A member found in the phone book gives 2 or 3, depending on whether the viewer follows them.
    if (member) return follows(call.db, call.viewer, *member) ? 2 : 3;
    // The lookup uses the normalised number. inviteuser stores numbers normalised the same way, so
    // an earlier invitation matches.
    bool invited =
        call.db.scalar("SELECT 1 FROM invitations WHERE userid = ? AND mobile = ?", call.viewer, normalized)
            .has_value();
    return invited ? 1 : 0;
}

} // namespace

void addMobileEndpoints(Api& api) {
    api.add("bindstatus", Access::Owner, Effect::Reads, [](Call& call) {
        auto user = findUser(call.db, call.viewer);
        JsonValue reply = success();
        // Returns the stored mobile and its status as they are.
        reply.set("status", number(user->mobileStatus));
        reply.set("mobile", text(user->mobile));
        return reply;
    });

    api.add("sendverifycode", Access::Owner, Effect::Writes, [](Call& call) {
        // The number is normalised before any check, so the length rule, the conflict query and
        // the stored row all see the same form.
        std::string mobile = normalisedMobile(call.field("mobile"));
        if (mobile.empty()) return failure("手机号不能为空，请输入");
        if (!validMobile(mobile)) return failure("手机号格式不正确");
        // Refuses a number that another account has already verified.
        if (call.db.scalar("SELECT 1 FROM users WHERE mobile = ? AND mobile_status = 2 AND id <> ?", mobile,
                           call.viewer))
            return failure("该手机号已被其他账号绑定");
        double now = platform::Date::now().secondsSince1970;
        Statement& previous = call.db.query("SELECT sent FROM verify_codes WHERE userid = ?", call.viewer);
        // With no earlier row, step() is false and the rate limit does not apply. For example,
        // with an interval of 60 seconds and the last code sent 30 seconds ago, the request is
        // refused.
        if (previous.step() && now - previous.real(0) < call.context.config.verifyCodeInterval)
            return failure("验证码发送太频繁，请稍后再试");
        std::string code = randomDigits(6);
        // The upsert on userid keeps at most one pending code per user. A new code replaces the
        // number, the digest, the expiry and the send time, and resets attempts to 0.
        call.db.run(
            "INSERT INTO verify_codes(userid, mobile, code_hash, expires, sent, attempts) VALUES(?, ?, ?, ?, "
            "?, 0) "
            "ON CONFLICT(userid) DO UPDATE SET mobile = excluded.mobile, code_hash = excluded.code_hash, "
            "expires = excluded.expires, sent = excluded.sent, attempts = 0",
            call.viewer, mobile, tokenDigest(mobile + ":" + code),
            now + call.context.config.verifyCodeLifetimeSeconds, now);
        // Setting status 1 also replaces any number the user had verified before.
        setBinding(call.db, call.viewer, mobile, 1);
        platform::logInfo("verification code for ", mobile, ": ", code);
        if (call.context.config.exposeVerifyCodes) call.context.developmentCodes.remember(mobile, code);
        return success();
    });

    // Five wrong codes use the code up; a new one has to be requested.
    api.add("verifycode", Access::Owner, Effect::Writes, [](Call& call) {
        // The checks run in this order: a pending row exists, the number matches, the code is
        // neither expired nor used up, the code is right, and the number is still free.
        std::string mobile = normalisedMobile(call.field("mobile"));
        if (mobile.empty()) return failure("手机号不能为空，请输入");
        Statement& row = call.db.query(
            "SELECT mobile, code_hash, expires, attempts FROM verify_codes WHERE userid = ?", call.viewer);
        if (!row.step()) return failure("请先获取验证码");
        std::string expectedMobile = row.text(0), hash = row.text(1);
        double expires = row.real(2);
        std::int64_t attempts = row.integer(3);
        if (expectedMobile != mobile) return failure("手机号与获取验证码的号码不一致");
        // Attempts are checked before the code is compared. With attempts at 4, a wrong code
        // raises it to 5. The next call then deletes the row even if its code is right, and later
        // calls are told to request a code first.
        if (expires < platform::Date::now().secondsSince1970 || attempts >= 5) {
            call.db.run("DELETE FROM verify_codes WHERE userid = ?", call.viewer);
            return failure("验证码已失效，请重新获取");
        }
        // The submitted code is trimmed, and its digest is compared in constant time.
        if (!constantTimeEqual(tokenDigest(mobile + ":" + trimmed(call.field("code"))), hash)) {
            call.db.run("UPDATE verify_codes SET attempts = attempts + 1 WHERE userid = ?", call.viewer);
            return failure("验证码不正确");
        }
        // The conflict check is repeated because another account may have verified the same number
        // after this code was sent.
        if (call.db.scalar("SELECT 1 FROM users WHERE mobile = ? AND mobile_status = 2 AND id <> ?", mobile,
                           call.viewer))
            return failure("该手机号已被其他账号绑定");
        // The code row is removed before the binding becomes 2, so the same code cannot be used
        // again.
        call.db.run("DELETE FROM verify_codes WHERE userid = ?", call.viewer);
        setBinding(call.db, call.viewer, mobile, 2);
        call.context.developmentCodes.forget(mobile);
        announceDiary(call.db, call.viewer);
        return success();
    });

    // Clears the binding without any condition and drops any pending code.
    api.add("deletebindmobile", Access::Owner, Effect::Writes, [](Call& call) {
        setBinding(call.db, call.viewer, "", 0);
        call.db.run("DELETE FROM verify_codes WHERE userid = ?", call.viewer);
        return success();
    });

    // An empty "mobile" field is accepted. A number that is given must equal the stored one. This
    // call leaves any pending code in place.
    api.add("canclebindmobile", Access::Owner, Effect::Writes, [](Call& call) {
        auto user = findUser(call.db, call.viewer);
        std::string mobile = normalisedMobile(call.field("mobile"));
        if (!mobile.empty() && mobile != user->mobile) return failure("手机号与绑定的号码不一致");
        setBinding(call.db, call.viewer, "", 0);
        return success();
    });

    // Replaces the whole phone book. A blank "phonebook" field clears it. Otherwise the field must
    // be a JSON array, parsed to at most 4 levels deep and holding no more entries than the
    // configured limit.
    api.add("uploadphonebook", Access::Owner, Effect::Writes, [](Call& call) {
        std::string text = call.field("phonebook");
        std::vector<std::pair<std::string, std::string>> entries;
        if (!trimmed(text).empty()) {
            JsonParser parser;
            parser.setMaxDepth(4);
            JsonValue book = parser.objectWithString(text);
            if (!book.isArray()) return failure("通讯录格式不正确");
            if (book.size() > call.context.config.maxPhoneBookEntries) return failure("通讯录太大了");
            for (const JsonValue& entry : book.items()) {
                std::string name = entry["name"].textOr("");
                std::string mobile = entry["mobile"].textOr("");
                // Entries with no mobile, a mobile over 40 bytes or a name over 200 bytes are
                // skipped without an error. A name that is not text becomes empty.
                if (mobile.empty() || mobile.size() > 40 || name.size() > 200) continue;
                entries.emplace_back(name, mobile);
            }
        }
        // The delete and all the inserts run in one transaction, which is committed only after the
        // last insert.
        Transaction transaction(call.db);
        call.db.run("DELETE FROM phonebook WHERE userid = ?", call.viewer);
        for (const auto& [name, mobile] : entries)
            call.db.run("INSERT INTO phonebook(userid, name, mobile, normalized) VALUES(?, ?, ?, ?)",
                        call.viewer, name, mobile, normalisedMobile(mobile));
        transaction.commit();
        return success();
    });

    // Matching needs a verified number of the user's own, so that only people who have
    // shown who they are can look members up by number.
    api.add("getphonebook", Access::Owner, Effect::Reads, [](Call& call) {
        // Matching requires the viewer's own number to be verified (status 2).
        if (findUser(call.db, call.viewer)->mobileStatus != 2) return failure("请先绑定手机号码");
        struct Entry {
            std::string name, mobile, normalized;
        };
        std::vector<Entry> entries;
        Statement& rows = call.db.query(
            "SELECT name, mobile, normalized FROM phonebook WHERE userid = ? ORDER BY id", call.viewer);
        while (rows.step()) entries.push_back({rows.text(0), rows.text(1), rows.text(2)});
        JsonValue list = JsonValue::array();
        for (const Entry& entry : entries) {
            std::optional<std::int64_t> member;
            // An entry whose number normalises to empty never matches. The viewer's own account is
            // excluded by id <> ?.
            if (!entry.normalized.empty())
                member =
                    call.db.scalar("SELECT id FROM users WHERE mobile = ? AND mobile_status = 2 AND id <> ?",
                                   entry.normalized, call.viewer);
            auto user = member ? findUser(call.db, *member) : std::nullopt;
            auto baby = member ? findBaby(call.db, *member) : std::nullopt;
            JsonValue item = JsonValue::object();
            item.set("name", text(entry.name));
            item.set("mobile", text(entry.mobile));
            item.set("userid", text(member ? std::to_string(*member) : std::string()));
            item.set("username", text(user ? user->username : std::string()));
            item.set("babyname", text(baby ? baby->nickname : std::string()));
            item.set("gender", text(baby ? baby->gender : std::string()));
            item.set("status", number(contactState(call, entry.normalized, member)));
            list.append(item);
        }
        JsonValue reply = success();
        reply.set("phonebook", list);
        return reply;
    });

    api.add("inviteuser", Access::Owner, Effect::Writes, [](Call& call) {
        std::string mobile = normalisedMobile(call.field("mobile"));
        if (!validMobile(mobile)) return failure("手机号格式不正确");
        // The upsert keeps one row per user and number. A repeat invitation only refreshes its
        // created time.
        call.db.run("INSERT INTO invitations(userid, mobile, created) VALUES(?, ?, ?) "
                    "ON CONFLICT(userid, mobile) DO UPDATE SET created = excluded.created",
                    call.viewer, mobile, call.context.nowText());
        return success();
    });
}

} // namespace tendril::service
