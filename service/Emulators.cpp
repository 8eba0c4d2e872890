// Stand-ins for the outside services the client reaches: the QQ open platform (OAuth
// page, "me", user information) and the application store's lookup.
#include "DemoPictures.h"
#include "Endpoints.h"
#include "Images.h"
#include "QqTokens.h"
#include "Replies.h"
#include "Secrets.h"
#include "ServiceContext.h"
#include "TextRules.h"
#include "net/JsonValue.h"

#include <algorithm>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <optional>

namespace tendril::service {

namespace {

// Ninety days in seconds (90 × 86400 = 7,776,000). It is passed to issueQqToken as the token's
// lifetime and also sent as "expires_in", cut to a whole number.
constexpr double qqTokenLifetime = 90.0 * 86400;

// The redirect address must be the configured one (with or without a scheme, including
// the application-scheme form "qqlogin<appid>://"), so the page is no open redirect.
std::optional<std::string> allowedRedirect(const ServiceContext& context, const std::string& redirect) {
    std::string rest = redirect;
    std::string scheme = "http://";
    for (std::string prefix :
         {std::string("http://"), std::string("https://"), "qqlogin" + context.config.qqAppid + "://"}) {
        if (rest.rfind(prefix, 0) == 0) {
            scheme = prefix;
            rest = rest.substr(prefix.size());
            break;
        }
    }
    const std::string& expected = context.config.qqRedirectUri;
    // The rest must begin with the configured address, and the next character, if any, must be "/"
    // or "?". So with a configured "h/cb", "h/cb?x=1" passes and "h/cbx" is refused.
    if (rest.rfind(expected, 0) != 0) return std::nullopt;
    if (rest.size() > expected.size() && rest[expected.size()] != '/' && rest[expected.size()] != '?')
        return std::nullopt;
    // The caller's own fragment is dropped because the token is appended later as the fragment,
    // and the reply's fragment must begin with access_token.
    std::size_t fragment = rest.find('#');
    if (fragment != std::string::npos) rest.resize(fragment);
    return scheme + rest;
}

// The openid is derived, not stored: the first 32 characters of tokenDigest over "appid:user",
// upper-cased. The same QQ user name therefore always gets the same openid for this application,
// and the figure route only accepts 32 upper-case hexadecimal characters.
std::string openidFor(const ServiceContext& context, const std::string& user) {
    std::string digest = tokenDigest(context.config.qqAppid + ":" + user).substr(0, 32);
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digest;
}

// The authorise page signs in whichever QQ user the request names, with no password: a
// development stand-in that must not be reachable from other machines.
bool isLoopbackHost(std::string host) {
    // Accepts "localhost", any IPv4 address whose first octet is 127, "::1", and IPv4-mapped IPv6
    // addresses whose IPv4 part starts with 127. Square brackets around an IPv6 literal are
    // removed first; any other host name answers false.
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // In a v4-mapped address (::ffff:a.b.c.d), bytes 12 to 15 hold a.b.c.d, so byte 12 is the
        // first IPv4 octet.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

// At most `maxBytes` of UTF-8 `text`, cut before a character rather than inside one; none
// when the text is not UTF-8.
std::optional<std::string> wholeCharacters(const std::string& text, std::size_t maxBytes) {
    if (!gbLength(text)) return std::nullopt;
    std::size_t end = std::min(text.size(), maxBytes);
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The "nickname" asked for, else the user's name (the demo user has one of its own).
std::string nicknameFor(const httplib::Request& request, const std::string& user) {
    std::optional<std::string> nickname;
    // A nickname that is refused or cut to nothing falls through to the user name.
    if (request.has_param("nickname")) nickname = wholeCharacters(request.get_param_value("nickname"), 48);
    if (nickname && !nickname->empty()) return *nickname;
    // value_or("demo") covers a user name that wholeCharacters refuses.
    return user == "demo" ? "QQ宝妈" : wholeCharacters(user, 48).value_or("demo");
}

// Escapes the characters that could end a double-quoted attribute or start markup. Single quotes
// pass through unchanged, and the page puts escaped text only in double-quoted attributes and in
// element text.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The page a person sees first: who signs in and what the application gets, then (as the
// stand-in asks for no password) it goes on by itself to the confirmed request, which
// redirects with the token. The dialog can still be closed meanwhile.
std::string authorisePage(const httplib::Request& request, const std::string& nickname) {
    // Rebuilds the same request from all its parameters, with each key and value query-encoded,
    // then adds confirm=1. The meta refresh two seconds later therefore lands on the branch that
    // issues the token.
    std::string next = "/qq/oauth2.0/authorize?";
    for (const auto& [key, value] : request.params)
        next +=
            httplib::detail::encode_query_param(key) + "=" + httplib::detail::encode_query_param(value) + "&";
    next += "confirm=1";
    // The refresh address sits inside a double-quoted attribute, so it is escaped. The "&" between
    // parameters becomes "&amp;", and the browser turns it back.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"refresh\" content=\"2;url=" +
           htmlEscaped(next) +
           "\"><title>QQ帐号授权</title></head><body>"
           "<p>QQ帐号：" +
           htmlEscaped(nickname) +
           "</p><p>Tendril 将获得以下权限：</p><p>获得您的昵称、头像、性别</p>"
           "<p>正在授权并登录……</p></body></html>";
}

void jsonReply(httplib::Response& response, const JsonValue& value) {
    response.set_content(replyText(value), "application/json; charset=utf-8");
}

} // namespace

// Registers four GET routes. Three lambdas hold context by reference, so the context must outlive
// the server.
void addQqEmulator(httplib::Server& server, ServiceContext& context) {
    // Authorises as the QQ user named by "qquser" (a fixed demo user by default): a page
    // first, then the confirmed request returns to the redirect address with the token in
    // the fragment.
    server.Get(
        "/qq/oauth2.0/authorize", [&context](const httplib::Request& request, httplib::Response& response) {
            // Checks the configured listening host, not where the request comes from. Unless the
            // server is set to a loopback address, every authorise request is refused with 403.
            if (!isLoopbackHost(context.config.host)) {
                response.status = 403;
                response.set_content("served on a loopback address only", "text/plain");
                return;
            }
            // client_id is checked before redirect_uri, so an unknown application gets its 400
            // before its redirect is looked at.
            if (request.get_param_value("client_id") != context.config.qqAppid) {
                response.status = 400;
                response.set_content("unknown client_id", "text/plain");
                return;
            }
            auto redirect = allowedRedirect(context, request.get_param_value("redirect_uri"));
            if (!redirect) {
                response.status = 400;
                response.set_content("redirect_uri is not registered for this application", "text/plain");
                return;
            }
            // Falls back to "demo" when qquser is absent, empty, longer than 64 bytes or refused
            // by gbLength.
            std::string user = request.has_param("qquser") ? request.get_param_value("qquser") : "demo";
            if (user.empty() || user.size() > 64 || !gbLength(user)) user = "demo";
            QqIdentity identity;
            identity.openid = openidFor(context, user);
            identity.nickname = nicknameFor(request, user);
            // The picture address points at this server's own figure route, keyed by the openid.
            identity.figureurl = context.publicBase + "/qq/figure/" + identity.openid + ".jpg";
            // Without confirm=1 only the page is served: no token is issued and nothing is
            // written.
            if (request.get_param_value("confirm") != "1") {
                response.set_content(authorisePage(request, identity.nickname), "text/html; charset=utf-8");
                return;
            }
            std::string token;
            {
                // The connection is leased only for the issueQqToken call, inside this block.
                auto db = context.database.lease();
                token = issueQqToken(*db, identity, qqTokenLifetime);
            }
            std::string location = *redirect + "#access_token=" + token +
                                   "&expires_in=" + std::to_string(static_cast<long>(qqTokenLifetime));
            if (request.has_param("state"))
                location += "&state=" + httplib::detail::encode_query_param(request.get_param_value("state"));
            // set_redirect sets the Location header with httplib's default status 302. The body
            // link serves clients that do not follow the redirect.
            response.set_redirect(location);
            response.set_content("<html><body><a href=\"" + location + "\">继续</a></body></html>",
                                 "text/html; charset=utf-8");
        });

    // Replies in the wrapped form "callback( {...} );" rather than as plain JSON. A token that
    // qqIdentityForToken does not know gets error 100016 instead of client_id and openid.
    server.Get("/qq/oauth2.0/me", [&context](const httplib::Request& request, httplib::Response& response) {
        std::optional<QqIdentity> identity;
        {
            auto db = context.database.lease();
            identity = qqIdentityForToken(*db, request.get_param_value("access_token"));
        }
        JsonValue body = JsonValue::object();
        if (identity) {
            body.set("client_id", text(context.config.qqAppid));
            body.set("openid", text(identity->openid));
        } else {
            body.set("error", number(100016));
            body.set("error_description", text("access token check failed"));
        }
        response.set_content("callback( " + replyText(body) + " );\n", "application/javascript");
    });

    server.Get("/qq/user/get_user_info",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   std::optional<QqIdentity> identity;
                   {
                       auto db = context.database.lease();
                       identity = qqIdentityForToken(*db, request.get_param_value("access_token"));
                   }
                   JsonValue body = JsonValue::object();
                   // The token alone is not enough: openid must be the token's own, and
                   // oauth_consumer_key must be the configured appid. Otherwise the same failure
                   // reply is sent.
                   if (!identity || request.get_param_value("openid") != identity->openid ||
                       request.get_param_value("oauth_consumer_key") != context.config.qqAppid) {
                       body.set("ret", number(100016));
                       body.set("msg", text("access token check failed"));
                       body.set("error_code", number(100016));
                       jsonReply(response, body);
                       return;
                   }
                   body.set("ret", number(0));
                   body.set("msg", text(""));
                   // All three figure keys carry the one picture address, and the gender is fixed.
                   body.set("nickname", text(identity->nickname));
                   body.set("figureurl", text(identity->figureurl));
                   body.set("figureurl_1", text(identity->figureurl));
                   body.set("figureurl_2", text(identity->figureurl));
                   body.set("gender", text("女"));
                   jsonReply(response, body);
               });

    server.Get(R"(/qq/figure/([0-9A-F]{32})\.jpg)",
               [](const httplib::Request& request, httplib::Response& response) {
                   std::string openid = request.matches[1];
                   std::uint32_t seed = 0;
                   // A rolling hash in 32-bit unsigned arithmetic, which wraps on overflow. The
                   // same openid always seeds the same painted avatar, with no database lookup.
                   for (char c : openid) seed = seed * 31 + static_cast<unsigned char>(c);
                   // The picture may be cached for a day (86400 seconds), since it never changes
                   // for an openid.
                   response.set_header("Cache-Control", "public, max-age=86400");
                   response.set_content(encodeJpeg(paintAvatar(seed, 100), 85), "image/jpeg");
               });
}

void addStoreEmulator(httplib::Server& server, ServiceContext& context) {
    server.Get("/appstore/lookup", [&context](const httplib::Request& request, httplib::Response& response) {
        JsonValue results = JsonValue::array();
        // The results array holds the one application only when the id matches the configured one;
        // any other id gets an empty array.
        if (request.get_param_value("id") == context.config.appStoreId) {
            JsonValue app = JsonValue::object();
            app.set("trackId", text(context.config.appStoreId));
            app.set("trackName", text("Tendril"));
            app.set("version", text(context.config.appStoreVersion));
            app.set("releaseNotes", text(context.config.appStoreReleaseNotes));
            app.set("trackViewUrl", text(context.publicBase + "/appstore/app/" + context.config.appStoreId));
            results.append(app);
        }
        JsonValue body = JsonValue::object();
        // resultCount is taken from the array, so the two always agree.
        body.set("resultCount", number(static_cast<std::int64_t>(results.size())));
        body.set("results", results);
        jsonReply(response, body);
    });

    server.Get(
        R"(/appstore/app/(\d+))", [&context](const httplib::Request& request, httplib::Response& response) {
            // Any other numeric id gets 404 with an empty body.
            if (request.matches[1] != context.config.appStoreId) {
                response.status = 404;
                return;
            }
            response.set_content(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tendril</title></head><body>"
                "<h2>Tendril " +
                    context.config.appStoreVersion + "</h2><p>" + context.config.appStoreReleaseNotes +
                    "</p></body></html>",
                "text/html; charset=utf-8");
        });
}

} // namespace tendril::service
