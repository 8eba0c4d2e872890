#include "Api.h"

#include "Gzip.h"
#include "Replies.h"
#include "Secrets.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

#include <httplib.h>

namespace tendril::service {

std::int64_t sessionUser(Sqlite& db, std::string_view sid) {
    if (sid.empty() || sid.size() > 128) return 0;
    Statement& row = db.query("SELECT userid, expires FROM sessions WHERE hash = ?", tokenDigest(sid));
    if (!row.step()) return 0;
    if (row.real(1) < platform::Date::now().secondsSince1970) return 0;
    return row.integer(0);
}

std::string openSession(ServiceContext& context, std::int64_t userid) {
    std::string sid = newToken();
    double now = platform::Date::now().secondsSince1970;
    context.db.run("DELETE FROM sessions WHERE expires < ?", now);
    context.db.run("INSERT INTO sessions(hash, userid, expires) VALUES(?, ?, ?)", tokenDigest(sid), userid,
                   now + context.config.sessionLifetimeSeconds);
    return sid;
}

Api::Api(httplib::Server& server, ServiceContext& context) : server_(server), context_(context) {}

void Api::add(std::string_view name, Access access, Handler handler, std::string ownerField) {
    std::string path = "/api/" + std::string(name);
    std::string endpoint(name);
    server_.Post(path, [&context = context_, access, handler = std::move(handler),
                        ownerField = std::move(ownerField),
                        endpoint](const httplib::Request& request, httplib::Response& response) {
        Call call(request, context);
        JsonValue reply;
        {
            std::unique_lock lock(context.mutex);
            call.setLock(&lock);
            try {
                if (!constantTimeEqual(call.field("appid"), context.config.appid) ||
                    !constantTimeEqual(call.field("token"), context.config.token)) {
                    reply = failure("应用未授权", unknownApplicationCode);
                } else if (access != Access::Open &&
                           (call.viewer = sessionUser(call.db, call.field("sid"))) == 0) {
                    reply = failure("登录已过期，请重新登录", loginExpiredCode);
                } else if (access == Access::Owner && call.number(ownerField) != call.viewer) {
                    reply = failure("登录已过期，请重新登录", loginExpiredCode);
                } else {
                    reply = handler(call);
                }
            } catch (const std::exception& error) {
                platform::logError("api ", endpoint, ": ", error.what());
                reply = failure("服务器忙，请稍后再试");
            }
        }
        std::string body = replyText(reply);
        if (body.size() > 200 && acceptsGzip(request.get_header_value("Accept-Encoding"))) {
            body = gzip(body);
            response.set_header("Content-Encoding", "gzip");
        }
        response.set_header("Vary", "Accept-Encoding");
        response.set_content(std::move(body), "application/json; charset=utf-8");
    });
}

} // namespace tendril::service
