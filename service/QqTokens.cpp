/*
 * Issues opaque tokens for a QqIdentity and looks identities up by token. qq_tokens stores only a
 * digest of each token, with its expiry in seconds since 1970. Only the raw token goes back to the
 * caller.
 */
#include "QqTokens.h"

#include "Secrets.h"
#include "platform/foundation/Date.h"

namespace tendril::service {

std::string issueQqToken(Connection& db, const QqIdentity& identity, double lifetimeSeconds) {
    std::string token = newToken();
    double now = platform::Date::now().secondsSince1970;
    // Each issue first deletes every expired token, so expired rows do not pile up between issues.
    db.run("DELETE FROM qq_tokens WHERE expires < ?", now);
    db.run("INSERT INTO qq_tokens(token_hash, openid, nickname, figureurl, expires) VALUES(?, ?, ?, ?, ?)",
           tokenDigest(token), identity.openid, identity.nickname, identity.figureurl, now + lifetimeSeconds);
    return token;
}

std::optional<QqIdentity> qqIdentityForToken(Connection& db, std::string_view token) {
    if (token.empty() || token.size() > 128) return std::nullopt;
    Statement& row =
        db.query("SELECT openid, nickname, figureurl, expires FROM qq_tokens WHERE token_hash = ?",
                 tokenDigest(token));
    // An unknown token and an expired one both give no identity. Expired rows are left in place
    // here.
    if (!row.step() || row.real(3) < platform::Date::now().secondsSince1970) return std::nullopt;
    return QqIdentity{row.text(0), row.text(1), row.text(2)};
}

} // namespace tendril::service
