#pragma once

#include "Call.h"
#include "Replies.h"

#include <functional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace tendril::service {

// Who may make a call. Every call must carry the application's "appid" and "token".
enum class Access {
    // Before signing in: login, registration, QQ sign-in, the name check.
    Open,
    // A valid session; the call's "userid" names whose data is read (another user's page).
    Session,
    // A valid session whose user is the one named in the owner field ("userid" unless
    // given otherwise); a mismatch answers the expired-login code like a bad session.
    Owner,
};

// Whether a call may change the database. A writing call takes SQLite's write lock when
// it starts, so its reads and writes form one step no other writer can come between;
// reading calls run side by side on snapshots.
enum class Effect { Reads, Writes };

using Handler = std::function<Reply(Call&)>;

// Registers API endpoints as POST /api/<name> on the server. Each call's form is read
// within the limits of the configuration (a refusal answers the envelope with a message),
// checked (credentials, session), run in one transaction on a connection of its own, and
// answered with JSON that is gzipped when the client accepts it and the reply is large
// enough to gain from it. A handler that throws answers a failure and logs the reason;
// nothing of it reaches the client.
class Api {
public:
    Api(httplib::Server& server, ServiceContext& context);

    void add(std::string_view name, Access access, Effect effect, Handler handler,
             std::string ownerField = "userid");

private:
    httplib::Server& server_;
    ServiceContext& context_;
};

// The user a live session id belongs to; 0 when unknown or expired.
std::int64_t sessionUser(Connection& db, std::string_view sid);
// Opens a session for `userid` and answers its id (only its digest is stored).
std::string openSession(Call& call, std::int64_t userid);

} // namespace tendril::service
