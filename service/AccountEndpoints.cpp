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
JsonValue signedIn(ServiceContext& context, std::int64_t userid) {
    auto user = findUser(context.db, userid);
    auto baby = findBaby(context.db, userid);
    context.db.run("UPDATE users SET logins = logins + 1, failed_logins = 0, locked_until = 0 WHERE id = ?",
                   userid);
    JsonValue reply = success();
    reply.set("sid", text(openSession(context, userid)));
    reply.set("userid", number(userid));
    reply.set("username", text(user->username));
    reply.set("password", text(""));
    reply.set("email", text(user->email));
    reply.set("photo", text(avatarUrl(context, userid)));
    // An account without a baby profile is sent to the profile entry screen.
    reply.set("firstLogin", text(baby ? "false" : "true"));
    reply.set("albumEncryption", text(user->albumPrivate ? "true" : "false"));
    reply.set("babyid", baby ? number(baby->id) : text(""));
    reply.set("mobile", text(user->mobile));
    reply.set("status", number(user->mobileStatus));
    return reply;
}

std::optional<std::string> registrationProblem(const std::string& username, const std::string& password,
                                               const std::string& email) {
    auto nameLength = gbLength(username);
    if (trimmed(username).empty()) return "用户名不能为空";
    if (!nameLength || *nameLength < 6) return "用户名太短（6－16个字符以内）";
    if (*nameLength > 16) return "用户名太长（6－16个字符以内）";
    if (!isValidUserName(username)) return "用户名含有不能使用的字符";
    if (password.empty()) return "密码不能为空";
    auto passwordLength = gbLength(password);
    if (!passwordLength || *passwordLength < 6) return "密码太短（6个字符以上）";
    if (password.size() > 128) return "密码太长";
    if (!isValidEmail(email)) return "电子邮箱格式不正确";
    return std::nullopt;
}

std::int64_t createUser(ServiceContext& context, const std::string& username, const std::string& passwordHash,
                        const std::optional<std::string>& email) {
    if (email)
        context.db.run("INSERT INTO users(username, email, password_hash, created) VALUES(?, ?, ?, ?)",
                       username, *email, passwordHash, context.nowText());
    else
        context.db.run("INSERT INTO users(username, password_hash, created) VALUES(?, ?, ?)", username,
                       passwordHash, context.nowText());
    return context.db.lastInsertId();
}

bool nameTaken(Sqlite& db, std::string_view username) {
    return db.scalar("SELECT 1 FROM users WHERE username = ?", username).has_value();
}

// Up to two free names close to `base`.
std::string recommendations(Sqlite& db, const std::string& base) {
    std::string stem = base;
    while (gbLength(stem).value_or(0) > 12 && !stem.empty()) stem.pop_back();
    while (gbLength(stem).value_or(0) < 4) stem += "0";
    std::string found;
    int count = 0;
    for (int suffix = 1; suffix < 10000 && count < 2; suffix = suffix * 3 + 7) {
        std::string candidate = stem + std::to_string(suffix);
        if (!isValidUserName(candidate) || nameTaken(db, candidate)) continue;
        if (!found.empty()) found += ",";
        found += candidate;
        ++count;
    }
    return found;
}

} // namespace

// Checks a password with the per-account attempt limit. Shared with family linking,
// which signs in with another account's credentials.
std::optional<std::string> checkCredentials(Call& call, const std::string& username,
                                            const std::string& password, std::int64_t& userid) {
    ServiceContext& context = call.context;
    Statement& row =
        context.db.query("SELECT id, password_hash, locked_until FROM users WHERE username = ?", username);
    if (!row.step()) return "用户名或密码错误";
    userid = row.integer(0);
    std::string hash = row.text(1);
    if (row.real(2) > platform::Date::now().secondsSince1970) return "密码错误次数太多，请稍后再试";
    bool matches = call.unlocked([&] { return verifyPassword(hash, password); });
    if (matches) return std::nullopt;
    // Counted in the database, so attempts running side by side cannot undercount.
    context.db.run("UPDATE users SET failed_logins = failed_logins + 1 WHERE id = ?", userid);
    std::int64_t failed =
        context.db.scalar("SELECT failed_logins FROM users WHERE id = ?", userid).value_or(0);
    if (failed >= context.config.loginAttemptLimit) {
        context.db.run("UPDATE users SET failed_logins = 0, locked_until = ? WHERE id = ?",
                       platform::Date::now().secondsSince1970 + context.config.loginLockSeconds, userid);
        platform::logWarning("account ", userid, " locked after ", failed, " failed sign-ins");
    }
    return "用户名或密码错误";
}

void addAccountEndpoints(Api& api) {
    api.add("login", Access::Open, [](Call& call) {
        std::string username = trimmed(call.field("username"));
        std::string password = call.field("password");
        if (username.empty()) return failure("用户名不能为空，请输入");
        if (password.empty()) return failure("密码不能为空，请输入");
        std::int64_t userid = 0;
        if (auto problem = checkCredentials(call, username, password, userid)) return failure(*problem);
        return signedIn(call.context, userid);
    });

    api.add("register", Access::Open, [](Call& call) {
        std::string username = call.field("username");
        std::string password = call.field("password");
        std::string email = call.field("email");
        if (auto problem = registrationProblem(username, password, email)) return failure(*problem);
        if (nameTaken(call.db, username)) return failure("用户名已存在");
        if (call.db.scalar("SELECT 1 FROM users WHERE email = ?", email)) return failure("该邮箱已被注册");
        std::int64_t userid = createUser(call.context, username,
                                         hashPassword(password, call.context.config.hashStrength), email);
        platform::logInfo("registered account ", userid);
        return signedIn(call.context, userid);
    });

    api.add("checkusername", Access::Open, [](Call& call) {
        std::string username = trimmed(call.field("username"));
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
    api.add("loginbyqq", Access::Open, [](Call& call) {
        auto identity = qqIdentityForToken(call.context, call.field("accessToken"));
        if (!identity || identity->openid != call.field("openid")) return failure("QQ授权已失效，请重新登录");
        if (auto bound = call.db.scalar("SELECT id FROM users WHERE qq_openid = ?", identity->openid))
            return signedIn(call.context, *bound);
        return failure("该QQ还没有绑定账号", qqNotBoundCode);
    });

    api.add("registerbyqq", Access::Open, [](Call& call) {
        auto identity = qqIdentityForToken(call.context, call.field("accessToken"));
        if (!identity || identity->openid != call.field("openid")) return failure("QQ授权已失效，请重新登录");
        if (call.db.scalar("SELECT 1 FROM users WHERE qq_openid = ?", identity->openid))
            return failure("该QQ已绑定账号");
        std::string username = trimmed(call.field("username"));
        if (!isValidUserName(username)) return failure("用户名需要6－16个字符");
        if (nameTaken(call.db, username)) return failure("该用户名已被使用");
        std::int64_t userid = createUser(call.context, username, "", std::nullopt);
        call.db.run("UPDATE users SET qq_openid = ?, qq_nickname = ? WHERE id = ?", identity->openid,
                    identity->nickname, userid);
        return signedIn(call.context, userid);
    });

    api.add("bindaccountbyqq", Access::Open, [](Call& call) {
        auto identity = qqIdentityForToken(call.context, call.field("accessToken"));
        if (!identity || identity->openid != call.field("openid")) return failure("QQ授权已失效，请重新登录");
        std::int64_t userid = 0;
        if (auto problem =
                checkCredentials(call, trimmed(call.field("username")), call.field("password"), userid))
            return failure(*problem);
        auto other = call.db.scalar("SELECT id FROM users WHERE qq_openid = ?", identity->openid);
        if (other && *other != userid) return failure("该QQ已绑定其他账号");
        call.db.run("UPDATE users SET qq_openid = ?, qq_nickname = ? WHERE id = ?", identity->openid,
                    identity->nickname, userid);
        return signedIn(call.context, userid);
    });
}

} // namespace tendril::service
