// The password check shared by sign-in, QQ account binding and family linking.
#include "Call.h"
#include "Endpoints.h"
#include "Secrets.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

namespace tendril::service {

namespace {
const char* const refused = "用户名或密码错误";
} // namespace

// An attempt is counted before its password is checked, in one statement, and only while
// fewer than the limit are counted in the current window (which starts with the window's
// first failure and lasts as long as a lock does). So attempts sent side by side can never
// be checked more often than the limit allows, and a right password checked meanwhile
// takes back only its own count. An unknown name and a locked account answer like a wrong
// password and cost the same hashing time, so the answers tell nobody which accounts exist.
std::optional<std::string> checkCredentials(Call& call, const std::string& username,
                                            const std::string& password, std::int64_t& userid) {
    const ServiceConfig& config = call.context.config;
    double now = platform::Date::now().secondsSince1970;
    Statement& row = call.db.query("SELECT id, password_hash FROM users WHERE username = ?", username);
    std::optional<std::int64_t> account;
    std::string hash;
    if (row.step()) {
        account = row.integer(0);
        hash = row.text(1);
    }
    bool counted =
        account &&
        call.db
            .scalar("UPDATE users SET "
                    "failed_logins = CASE WHEN failed_since < ?3 THEN 1 ELSE failed_logins + 1 END, "
                    "failed_since = CASE WHEN failed_since < ?3 THEN ?2 ELSE failed_since END "
                    "WHERE id = ?1 AND locked_until <= ?2 AND (failed_logins < ?4 OR failed_since < ?3) "
                    "RETURNING failed_logins",
                    *account, now, now - config.loginLockSeconds, config.loginAttemptLimit)
            .has_value();
    if (!counted) {
        call.unlocked([&] { return verifyPassword(call.context.decoyHash(), password); });
        return refused;
    }
    ++call.context.passwordChecks;
    bool matches = call.unlocked([&] { return verifyPassword(hash, password); });
    if (matches) {
        call.db.run(
            "UPDATE users SET failed_logins = CASE WHEN failed_logins > 0 THEN failed_logins - 1 ELSE 0 "
            "END WHERE id = ?",
            *account);
        userid = *account;
        return std::nullopt;
    }
    if (call.db.run("UPDATE users SET failed_logins = 0, failed_since = 0, locked_until = ? "
                    "WHERE id = ? AND failed_logins >= ?",
                    platform::Date::now().secondsSince1970 + config.loginLockSeconds, *account,
                    config.loginAttemptLimit) > 0)
        platform::logWarning("account ", *account, " locked after ", config.loginAttemptLimit,
                             " failed sign-ins");
    return refused;
}

} // namespace tendril::service
