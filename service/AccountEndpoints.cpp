// Sign-in, registration and the QQ sign-in endpoints.
#include "Api.h"
#include "Directory.h"
#include "Endpoints.h"
#include "QqTokens.h"
#include "Replies.h"
#include "Secrets.h"
#include "TextRules.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

namespace tendril::service {

namespace {

// The reply of every successful sign-in. The password is never sent back: the service
// does not keep it, and the client already has what the user typed.
JsonValue signedIn(Call& call, std::int64_t userid) {
    // Each caller here passes an id that was just created, confirmed by checkCredentials, or found
    // bound to a QQ identity.
    auto user = findUser(call.db, userid);
    auto baby = findBaby(call.db, userid);
    // Each sign-in adds one to the account's login count, including the one right after
    // registration.
    call.db.run("UPDATE users SET logins = logins + 1 WHERE id = ?", userid);
    JsonValue reply = success();
    // openSession stores only a digest of the new token and returns the token in clear, so this
    // reply is where the client receives it.
    reply.set("sid", text(openSession(call, userid)));
    reply.set("userid", number(userid));
    reply.set("username", text(user->username));
    reply.set("password", text(""));
    reply.set("email", text(user->email));
    reply.set("photo", text(avatarUrl(call.context, call.db, userid)));
    // An account without a baby profile is sent to the profile entry screen.
    reply.set("firstLogin", text(baby ? "false" : "true"));
    reply.set("albumEncryption", text(user->albumPrivate ? "true" : "false"));
    // The type of babyid varies: a number when a baby profile exists, an empty string when none
    // does.
    reply.set("babyid", baby ? number(baby->id) : text(""));
    reply.set("mobile", text(user->mobile));
    reply.set("status", number(user->mobileStatus));
    return reply;
}

// Returns the first broken rule as the message to show, or nullopt when every rule passes. Because
// the checks run in a fixed order, a short name is reported before any password problem. Lengths
// come from gbLength, and a name or password it cannot measure counts as too short. Apart from the
// emptiness test, the name is checked as received, without trimming.
std::optional<std::string> registrationProblem(const std::string& username, const std::string& password,
                                               const std::string& email) {
    auto nameLength = gbLength(username);
    if (trimmed(username).empty()) return "用户名不能为空";
    // Example: a name gbLength measures as 5 fails here, and one measured as 17 fails on the next
    // line.
    if (!nameLength || *nameLength < 6) return "用户名太短（6－16个字符以内）";
    if (*nameLength > 16) return "用户名太长（6－16个字符以内）";
    if (!isValidUserName(username)) return "用户名含有不能使用的字符";
    if (password.empty()) return "密码不能为空";
    auto passwordLength = gbLength(password);
    if (!passwordLength || *passwordLength < 6) return "密码太短（6个字符以上）";
    // The password has two bounds in different units: at least 6 by gbLength and at most 128 raw
    // bytes.
    if (password.size() > 128) return "密码太长";
    if (!isValidEmail(email)) return "电子邮箱格式不正确";
    return std::nullopt;
}

// Returns the new row id from RETURNING. Without an email, that column is left out of the insert;
// registerbyqq takes this path and also passes an empty password hash.
std::int64_t createUser(Call& call, const std::string& username, const std::string& passwordHash,
                        const std::optional<std::string>& email) {
    if (email)
        return *call.db.scalar(
            "INSERT INTO users(username, email, password_hash, created) VALUES(?, ?, ?, ?) RETURNING id",
            username, *email, passwordHash, call.context.nowText());
    return *call.db.scalar("INSERT INTO users(username, password_hash, created) VALUES(?, ?, ?) RETURNING id",
                           username, passwordHash, call.context.nowText());
}

// An exact match by SQL equality on the stored name; only whether a row exists matters.
bool nameTaken(Connection& db, std::string_view username) {
    return db.scalar("SELECT 1 FROM users WHERE username = ?", username).has_value();
}

// Up to two free names close to `base`: its first whole characters up to 12 bytes (as the
// name rules count them), padded to 4, then a number. Every step is bounded, whatever the
// base holds.
std::string recommendations(Connection& db, const std::string& base) {
    // Control bytes and DEL are dropped first, so they never reach a suggestion.
    std::string clean;
    for (char c : base)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean.push_back(c);
    // Input that is still not valid UTF-8 after cleaning gives an empty stem instead of being cut,
    // and that stem is then padded to "0000".
    std::string stem = isUtf8(clean) ? cutToGbLength(clean, 12) : std::string();
    std::size_t length = gbLength(stem).value_or(0);
    // Padding example: a stem that gbLength measures as 2 gets "00" appended.
    if (length < 4) stem.append(4 - length, '0');
    std::string found;
    int count = 0;
    // Suffixes follow s*3+7: 1, 10, 37, 118, 361, 1090, 3277, 9838, and then 29521 ends the loop.
    // That allows at most eight candidates and eight lookups, and the loop stops sooner once two
    // are found.
    for (int suffix = 1; suffix < 10000 && count < 2; suffix = suffix * 3 + 7) {
        std::string candidate = stem + std::to_string(suffix);
        // A candidate the name rules reject is skipped in the same way as a taken one.
        if (!isValidUserName(candidate) || nameTaken(db, candidate)) continue;
        if (!found.empty()) found += ",";
        found += candidate;
        ++count;
    }
    // The result is comma-separated and is empty when no candidate qualified.
    return found;
}

} // namespace

void addAccountEndpoints(Api& api) {
    api.add("login", Access::Open, Effect::Writes, [](Call& call) {
        std::string username = trimmed(call.field("username"));
        std::string password = call.field("password");
        // Only the name is trimmed; the password is passed on exactly as typed.
        if (username.empty()) return failure("用户名不能为空，请输入");
        if (password.empty()) return failure("密码不能为空，请输入");
        std::int64_t userid = 0;
        // On success checkCredentials fills userid; otherwise it returns the message shown to the
        // user.
        if (auto problem = checkCredentials(call, username, password, userid)) return failure(*problem);
        return signedIn(call, userid);
    });

    api.add("register", Access::Open, Effect::Writes, [](Call& call) {
        std::string username = call.field("username");
        std::string password = call.field("password");
        std::string email = call.field("email");
        if (auto problem = registrationProblem(username, password, email)) return failure(*problem);
        // The name is tested before the email, so a clash on both is reported as the name.
        auto taken = [&]() -> std::optional<std::string> {
            if (nameTaken(call.db, username)) return "用户名已存在";
            if (call.db.scalar("SELECT 1 FROM users WHERE email = ?", email)) return "该邮箱已被注册";
            return std::nullopt;
        };
        if (auto problem = taken()) return failure(*problem);
        // The first check avoids paying for a hash when the name or email is already known to be
        // taken. Hashing runs inside call.unlocked at the configured strength.
        std::string hash =
            call.unlocked([&] { return hashPassword(password, call.context.config.hashStrength); });
        // Somebody may have taken the name or address while the password was hashed.
        if (auto problem = taken()) return failure(*problem);
        // email is a std::string, so the optional always holds a value and register always takes
        // the insert that includes the email column.
        std::int64_t userid = createUser(call, username, hash, email);
        platform::logInfo("registered account ", userid);
        return signedIn(call, userid);
    });

    // This endpoint only reads, and its suggestions are built from the trimmed name.
    api.add("checkusername", Access::Open, Effect::Reads, [](Call& call) {
        std::string username = trimmed(call.field("username"));
        // An invalid name is answered with suggestions without checking whether it is taken.
        if (!isValidUserName(username)) {
            JsonValue reply = failure("用户名需要6－16个字符");
            reply.set("recommend", text(recommendations(call.db, username)));
            return reply;
        }
        if (!nameTaken(call.db, username)) return success();
        JsonValue reply = failure("该用户名已被使用");
        reply.set("recommend", text(recommendations(call.db, username)));
        return reply;
    });

    // A QQ identity signs in to the account bound to it. An identity without one gets a
    // code of its own, so the client can offer to register or bind an account; no account
    // is made behind the user's back.
    api.add("loginbyqq", Access::Open, Effect::Writes, [](Call& call) {
        auto identity = qqIdentityForToken(call.db, call.field("accessToken"));
        // The token must resolve to an identity whose openid equals the one the client sent; both
        // kinds of mismatch get the same expiry message.
        if (!identity || identity->openid != call.field("openid")) return failure("QQ授权已失效，请重新登录");
        if (auto bound = call.db.scalar("SELECT id FROM users WHERE qq_openid = ?", identity->openid))
            return signedIn(call, *bound);
        // qqNotBoundCode lets the client tell this case apart from other failures.
        return failure("该QQ还没有绑定账号", qqNotBoundCode);
    });

    api.add("registerbyqq", Access::Open, Effect::Writes, [](Call& call) {
        auto identity = qqIdentityForToken(call.db, call.field("accessToken"));
        if (!identity || identity->openid != call.field("openid")) return failure("QQ授权已失效，请重新登录");
        // An identity that is already bound cannot create a second account.
        if (call.db.scalar("SELECT 1 FROM users WHERE qq_openid = ?", identity->openid))
            return failure("该QQ已绑定账号");
        std::string username = trimmed(call.field("username"));
        if (!isValidUserName(username)) return failure("用户名需要6－16个字符");
        if (nameTaken(call.db, username)) return failure("该用户名已被使用");
        // The account gets an empty password hash and no email; the QQ binding written next is its
        // way to sign in.
        std::int64_t userid = createUser(call, username, "", std::nullopt);
        call.db.run("UPDATE users SET qq_openid = ?, qq_nickname = ? WHERE id = ?", identity->openid,
                    identity->nickname, userid);
        return signedIn(call, userid);
    });

    api.add("bindaccountbyqq", Access::Open, Effect::Writes, [](Call& call) {
        auto identity = qqIdentityForToken(call.db, call.field("accessToken"));
        if (!identity || identity->openid != call.field("openid")) return failure("QQ授权已失效，请重新登录");
        std::int64_t userid = 0;
        if (auto problem =
                checkCredentials(call, trimmed(call.field("username")), call.field("password"), userid))
            return failure(*problem);
        auto other = call.db.scalar("SELECT id FROM users WHERE qq_openid = ?", identity->openid);
        // Binding again to the same account is allowed and only refreshes the nickname; only a
        // binding held by a different account is refused.
        if (other && *other != userid) return failure("该QQ已绑定其他账号");
        // The update replaces whatever openid the account held before.
        call.db.run("UPDATE users SET qq_openid = ?, qq_nickname = ? WHERE id = ?", identity->openid,
                    identity->nickname, userid);
        return signedIn(call, userid);
    });
}

} // namespace tendril::service
