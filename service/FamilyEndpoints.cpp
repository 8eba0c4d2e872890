// Family accounts kept together under an owner, and the account's own data.
#include "Api.h"
#include "Directory.h"
#include "Endpoints.h"
#include "PictureFiles.h"
#include "Replies.h"
#include "TextRules.h"

#include <httplib.h>

namespace tendril::service {

void addFamilyEndpoints(Api& api) {
    api.add("getfamilyuser", Access::Owner, Effect::Reads, [](Call& call) {
        // Lists the family the viewer belongs to, not only one the viewer owns. The owner comes
        // first, then the other members by ascending id. The query leaves out the owner's self row
        // (memberid = ownerid).
        std::int64_t owner = familyOwner(call.db, call.viewer);
        std::vector<std::int64_t> members{owner};
        Statement& rows = call.db.query(
            "SELECT memberid FROM family WHERE ownerid = ? AND memberid <> ownerid ORDER BY memberid", owner);
        while (rows.step()) members.push_back(rows.integer(0));
        JsonValue list = JsonValue::array();
        for (std::int64_t member : members) {
            auto user = findUser(call.db, member);
            // An account that no longer exists is skipped rather than failing the whole list.
            if (!user) continue;
            JsonValue item = JsonValue::object();
            item.set("userid", text(std::to_string(member)));
            item.set("username", text(user->username));
            item.set("isowner", number(member == owner ? 1 : 0));
            item.set("avatar", text(avatarUrl(call.context, call.db, member)));
            list.append(item);
        }
        JsonValue reply = success();
        reply.set("familyusers", list);
        return reply;
    });

    // Linking needs the other account's password, so nobody links an account they do not hold.
    api.add("addfamilyuser", Access::Owner, Effect::Writes, [](Call& call) {
        std::int64_t member = 0;
        // Credentials are checked first, and a refusal's reason is returned as it is.
        if (auto problem =
                checkCredentials(call, trimmed(call.field("username")), call.field("password"), member))
            return failure(*problem);
        std::int64_t owner = familyOwner(call.db, call.viewer);
        // familyOwner returns the viewer itself when it is in no family, so only an owner or an
        // account without a family may add.
        if (owner != call.viewer) return failure("只有管理员可以添加家庭账号");
        if (member == call.viewer) return failure("不能添加自己");
        // Refuses an account that already belongs to any family, whether as a member or as an
        // owner.
        if (call.db.scalar("SELECT 1 FROM family WHERE memberid = ? OR ownerid = ?", member, member))
            return failure("该账号已属于一个家庭");
        // Both rows are inserted in one transaction. The owner's self row is what makes the viewer
        // an owner; ON CONFLICT DO NOTHING lets a second addition find it already there.
        Transaction transaction(call.db);
        call.db.run("INSERT INTO family(memberid, ownerid) VALUES(?, ?) ON CONFLICT DO NOTHING", call.viewer,
                    call.viewer);
        call.db.run("INSERT INTO family(memberid, ownerid) VALUES(?, ?)", member, call.viewer);
        transaction.commit();
        return success();
    });

    api.add("deletefamilyuser", Access::Owner, Effect::Writes, [](Call& call) {
        std::int64_t owner = familyOwner(call.db, call.viewer);
        // A missing or non-numeric id becomes 0.
        auto member = call.number("familyuserid").value_or(0);
        if (owner != call.viewer) return failure("只有管理员可以删除家庭账号");
        if (member == owner) return failure("不能删除管理员账号");
        if (call.db.run("DELETE FROM family WHERE memberid = ? AND ownerid = ?", member, owner) == 0)
            return failure("该账号不在您的家庭中");
        // When the last other member leaves, the owner's self row is deleted too, so the owner is
        // again in no family.
        if (!call.db.scalar("SELECT 1 FROM family WHERE ownerid = ? AND memberid <> ownerid", owner))
            call.db.run("DELETE FROM family WHERE memberid = ?", owner);
        return success();
    });

    // The mobile number changes only through verification; a different number sent here
    // is ignored rather than bound unverified.
    api.add("updateuserinfo", Access::Owner, Effect::Writes, [](Call& call) {
        auto user = findUser(call.db, call.viewer);
        std::string email = trimmed(call.field("email"));
        // Only an email that is sent and differs from the current one is validated and checked
        // against other accounts. Resending the current address changes nothing.
        if (call.has("email") && email != user->email) {
            if (!isValidEmail(email)) return failure("电子邮箱格式不正确");
            if (call.db.scalar("SELECT 1 FROM users WHERE email = ? AND id <> ?", email, call.viewer))
                return failure("该邮箱已被注册");
            call.db.run("UPDATE users SET email = ? WHERE id = ?", email, call.viewer);
        }
        if (auto* photo = call.file("photo")) {
            // The picture is stored with the lock released. The old file is removed only after the
            // row points at the new one.
            auto stored = call.unlocked([&] { return storeAvatar(call.context, photo->content, 120); });
            if (!stored) return failure(stored.error().message);
            call.db.run("UPDATE users SET avatar = ? WHERE id = ?", stored.value(), call.viewer);
            removePicture(call.context, user->avatar);
        }
        // Read again so the reply shows what was stored, including a new email or avatar.
        user = findUser(call.db, call.viewer);
        JsonValue info = JsonValue::object();
        info.set("userid", text(std::to_string(user->id)));
        info.set("username", text(user->username));
        info.set("email", text(user->email));
        info.set("mobile", text(user->mobile));
        info.set("status", number(user->mobileStatus));
        info.set("avatar", text(avatarUrl(call.context, call.db, user->id)));
        JsonValue reply = success();
        reply.set("userinfo", info);
        return reply;
    });
}

} // namespace tendril::service
