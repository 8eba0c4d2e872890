/*
 * Registers the service's POST endpoints under /api/<name> and answers each request along one
 * path. The body is first read into a form under size limits taken from the config, and a refused
 * form is answered at once with its status. Otherwise answer checks the app credentials, leases a
 * database connection, opens a read or write transaction according to the endpoint's effect,
 * checks the session and owner rules, runs the handler and commits. Replies go out as JSON,
 * gzipped when large enough and accepted. Sessions are kept as digests of their tokens, with an
 * expiry time in seconds.
 */
#include "Api.h"

#include "Gzip.h"
#include "Replies.h"
#include "Secrets.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

#include <httplib.h>

namespace tendril::service {

namespace {

// Below this a gzip header and the deflate stream cost about what they save.
constexpr std::size_t smallestGzipReply = 1024;

// drainBytes adds the multipart and url-encoded caps together, and the phonebook field gets a cap
// of its own in place of fieldBytes.
FormLimits formLimits(const ServiceConfig& config) {
    FormLimits limits;
    limits.urlEncodedBytes = config.maxFormBytes;
    limits.multipartBytes = config.maxRequestBytes;
    limits.fieldBytes = config.maxFieldBytes;
    limits.fileBytes = config.maxPhotoBytes;
    limits.drainBytes = config.maxRequestBytes + config.maxFormBytes;
    limits.largeFields.emplace("phonebook", config.maxPhoneBookBytes);
    return limits;
}

// What Api::add keeps per route. ownerField names the form field compared with the viewer, and
// only Access::Owner uses it.
struct Endpoint {
    std::string name;
    Access access;
    Effect effect;
    Handler handler;
    std::string ownerField;
};

// A failure reply from the handler is still committed; only an exception skips the commit. Session
// and owner refusals are committed too, since they pass through the same commit.
Reply answer(ServiceContext& context, const Endpoint& endpoint, const RequestForm& form) {
    auto fieldOf = [&form](std::string_view name) {
        auto found = form.fields.find(name);
        return found == form.fields.end() ? std::string_view() : std::string_view(found->second);
    };
    // The credentials are compared in constant time and before any lease, so an unauthorised call
    // never touches the database.
    if (!constantTimeEqual(fieldOf("appid"), context.config.appid) ||
        !constantTimeEqual(fieldOf("token"), context.config.token))
        return failure("应用未授权", unknownApplicationCode);
    try {
        auto lease = context.database.lease();
        Call call(form, context, *lease);
        call.begin(endpoint.effect == Effect::Writes ? Transaction::Kind::Write : Transaction::Kind::Read);
        Reply reply = success();
        // The assignment to call.viewer sits inside the condition, and 0 means no valid session.
        if (endpoint.access != Access::Open && (call.viewer = sessionUser(call.db, call.field("sid"))) == 0)
            reply = failure("登录已过期，请重新登录", loginExpiredCode);
        else if (endpoint.access == Access::Owner && call.number(endpoint.ownerField) != call.viewer)
            reply = failure("登录已过期，请重新登录", loginExpiredCode);
        else
            reply = endpoint.handler(call);
        call.commit();
        return reply;
    } catch (const std::exception& error) {
        platform::logError("api ", endpoint.name, ": ", error.what());
        return failure("服务器忙，请稍后再试");
    }
}

void send(const httplib::Request& request, httplib::Response& response, const Reply& reply) {
    std::string body = reply.text();
    // Example: an 800-byte reply goes out plain even to a client that accepts gzip.
    if (body.size() >= smallestGzipReply && acceptsGzip(request.get_header_value("Accept-Encoding"))) {
        body = gzip(body);
        response.set_header("Content-Encoding", "gzip");
    }
    // Vary is set on every reply, compressed or not, so caches keep the two forms apart.
    response.set_header("Vary", "Accept-Encoding");
    response.set_content(std::move(body), "application/json; charset=utf-8");
}

} // namespace

std::int64_t sessionUser(Connection& db, std::string_view sid) {
    // Empty or over-long ids are rejected without a query, and 0 always means no signed-in user.
    if (sid.empty() || sid.size() > 128) return 0;
    Statement& row = db.query("SELECT userid, expires FROM sessions WHERE hash = ?", tokenDigest(sid));
    if (!row.step()) return 0;
    if (row.real(1) < platform::Date::now().secondsSince1970) return 0;
    return row.integer(0);
}

// Each new session first deletes every expired one, so the table is pruned on sign-in.
std::string openSession(Call& call, std::int64_t userid) {
    std::string sid = newToken();
    double now = platform::Date::now().secondsSince1970;
    call.db.run("DELETE FROM sessions WHERE expires < ?", now);
    call.db.run("INSERT INTO sessions(hash, userid, expires) VALUES(?, ?, ?)", tokenDigest(sid), userid,
                now + call.context.config.sessionLifetimeSeconds);
    return sid;
}

Api::Api(httplib::Server& server, ServiceContext& context) : server_(server), context_(context) {}

void Api::add(std::string_view name, Access access, Effect effect, Handler handler, std::string ownerField) {
    auto endpoint = std::make_shared<const Endpoint>(
        Endpoint{std::string(name), access, effect, std::move(handler), std::move(ownerField)});
    // The limits are computed once, at registration. The context is captured by reference, so it
    // must outlive the server's routes.
    server_.Post("/api/" + std::string(name),
                 [&context = context_, endpoint, limits = formLimits(context_.config)](
                     const httplib::Request& request, httplib::Response& response,
                     const httplib::ContentReader& reader) {
                     RequestForm form;
                     if (auto refused = readForm(request, reader, limits, form)) {
                         response.status = refused->status;
                         // What was left unread of a body cannot be told from the next request.
                         if (refused->bodyLeft) response.set_header("Connection", "close");
                         send(request, response, failure(refused->message));
                         return;
                     }
                     send(request, response, answer(context, *endpoint, form));
                 });
}

} // namespace tendril::service
