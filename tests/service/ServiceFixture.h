/*
 * Starts a TendrilService for each test over a temporary folder, and over a scratch PostgreSQL
 * database when there is one, with a keep-alive HTTP client pointed at it. SetUp picks the
 * database; makeConfig builds the config and lets subclasses change it through configure; start
 * launches the service and aims the client at the port it bound. call, callAs and upload add the
 * app credentials, and the account's session where needed, to each request. registerAccount,
 * publish and qqIdentity build common starting states on top of those calls. restart stops and
 * starts the service over the same folder and database, so stored data outlives it.
 */
#pragma once

#include "Images.h"
#include "ServiceContext.h"
#include "TendrilService.h"
#include "TestDatabase.h"
#include "net/JsonParser.h"
#include "net/JsonValue.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tendril::service::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Holds what registerAccount returns: the name asked for, plus the sid and userid from the
// register reply, which are empty if registration failed.
struct Account {
    std::string username;
    std::string sid;
    std::string userid;
};

// A service on a free loopback port over a temporary data folder, with a keep-alive
// client and helpers that fill in the common request fields. Its database is the SQLite
// file, or a fresh PostgreSQL database when the run names a test cluster.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The database must be chosen before start, because makeConfig reads its url.
        scratch_ = ScratchDatabase::forThisRun();
        start();
    }
    void TearDown() override {
        // The client and service go first, so the scratch database is dropped only once nothing
        // uses it.
        stop();
        scratch_.reset();
    }
    bool onPostgres() const { return scratch_ != nullptr; }
    std::string databaseUrl() const { return scratch_ ? scratch_->url() : std::string(); }

    virtual void configure(ServiceConfig& config) { (void)config; }

    ServiceConfig makeConfig() {
        ServiceConfig config;
        // Port 0 lets the service bind any free port, read back through port().
        config.port = 0;
        config.dataFolder = folder_.path();
        config.hashStrength = HashStrength::Minimal;
        config.exposeVerifyCodes = true;
        config.verifyCodeInterval = 0;
        // Empty when there is no scratch database, which is the SQLite run.
        config.databaseUrl = databaseUrl();
        // Called last, so a subclass's choices override every value set here.
        configure(config);
        return config;
    }
    void start() {
        ServiceConfig config = makeConfig();
        service_ = std::make_unique<TendrilService>(config);
        auto started = service_->start();
        // ASSERT returns only from start; the fatal failure it records stops the test body from
        // running, since no client was made.
        ASSERT_TRUE(started.ok()) << started.error().message;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port());
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);
        // A call that hangs fails the test instead of holding the whole run.
        client_->set_read_timeout(20, 0);
    }
    void stop() {
        client_.reset();
        service_.reset();
    }
    // Only the client and service are remade; the data folder and any scratch database stay, so
    // data written before survives.
    void restart() {
        stop();
        start();
    }

    ServiceContext& context() { return service_->context(); }
    const TendrilService& service() const { return *service_; }
    httplib::Client& client() { return *client_; }
    int port() const { return service_->port(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(service_->port()); }

    static JsonValue parse(const std::string& body) {
        JsonParser parser;
        return parser.fragmentWithString(body);
    }

    // POST /api/<endpoint> with appid and token first, then `fields`.
    JsonValue call(const std::string& endpoint, const Fields& fields) {
        // httplib::Params is a multimap, so a field given twice is sent twice.
        httplib::Params params;
        params.emplace("appid", context().config.appid);
        params.emplace("token", context().config.token);
        for (const auto& [key, value] : fields) params.emplace(key, value);
        auto result = client().Post(("/api/" + endpoint).c_str(), params);
        if (!result) {
            ADD_FAILURE() << endpoint << ": no reply";
            return {};
        }
        // The API answers 200 even when it refuses a request; the outcome is in the reply's code
        // field.
        EXPECT_EQ(result->status, 200) << endpoint;
        return parse(result->body);
    }
    // The same with the account's sid and userid after appid and token.
    JsonValue callAs(const Account& account, const std::string& endpoint, Fields fields) {
        // fields is a copy, so the caller's list is untouched by the insertion.
        fields.insert(fields.begin(), {{"sid", account.sid}, {"userid", account.userid}});
        return call(endpoint, fields);
    }
    // Multipart, as the photo upload sends it.
    JsonValue upload(const Account& account, const std::string& endpoint, const Fields& fields,
                     const std::string& fileField, const std::string& bytes) {
        httplib::MultipartFormDataItems items{
            {"appid", context().config.appid, "", ""},
            {"token", context().config.token, "", ""},
            {"sid", account.sid, "", ""},
            {"userid", account.userid, "", ""},
        };
        for (const auto& [key, value] : fields) items.push_back({key, value, "", ""});
        // An empty fileField sends the form with no file part.
        if (!fileField.empty()) items.push_back({fileField, bytes, "image.jpg", "image/jpeg"});
        auto result = client().Post(("/api/" + endpoint).c_str(), items);
        if (!result) {
            ADD_FAILURE() << endpoint << ": no reply";
            return {};
        }
        // Unlike call, this does not check the status.
        return parse(result->body);
    }

    // The QQ emulator's token and open id for the QQ user `qquser` with `nickname`.
    std::pair<std::string, std::string> qqIdentity(const std::string& qquser, const std::string& nickname) {
        std::string path =
            "/qq/oauth2.0/authorize?response_type=token&client_id=" + context().config.qqAppid +
            "&redirect_uri=" + context().config.qqRedirectUri +
            "&qquser=" + httplib::detail::encode_query_param(qquser) +
            "&nickname=" + httplib::detail::encode_query_param(nickname) + "&confirm=1";
        // confirm=1 is where the emulator's first page goes on to by itself.
        auto page = client().Get(path.c_str());
        // Any failure along the way returns an empty token and open id.
        if (!page || page->status != 302) return {};
        std::string location = page->get_header_value("Location");
        // 13 is the length of "access_token=", so the token starts right after it and ends at the
        // next &.
        std::string token = location.substr(location.find("access_token=") + 13);
        token = token.substr(0, token.find('&'));
        auto me = client().Get(("/qq/oauth2.0/me?access_token=" + token).c_str());
        // A body under 14 bytes cannot hold the JSONP wrapper that the substring below strips, so
        // it counts as failure.
        if (!me || me->body.size() < 14) return {};
        std::string openid = parse(me->body.substr(10, me->body.size() - 13))["openid"].textOr("");
        return {token, openid};
    }

    Account registerAccount(const std::string& username, bool withBaby = true) {
        // Every account gets the password secret99, which tests that sign in or bind again rely
        // on.
        JsonValue reply = call("register", {{"registflg", "1"},
                                            {"username", username},
                                            {"password", "secret99"},
                                            {"email", username + "@example.com"}});
        EXPECT_EQ(reply["code"].intValue(), 1) << reply["message"].textOr("");
        Account account{username, reply["sid"].textOr(""), reply["userid"].textOr("")};
        if (withBaby) {
            // The baby nickname takes the first two bytes of the username.
            JsonValue baby = callAs(account, "updatebabyinfo",
                                    {{"nickname", "宝宝" + username.substr(0, 2)},
                                     {"birthday", "2012-01-01"},
                                     {"gender", "male"}});
            EXPECT_EQ(baby["code"].intValue(), 1) << baby["message"].textOr("");
        }
        return account;
    }

    std::string publish(const Account& account, const std::string& shoottime = "2012-05-01 10:00:00",
                        const std::string& bytes = {}) {
        JsonValue reply =
            upload(account, "lssuephoto", {{"shoottime", shoottime}, {"shootplace", "家里"}, {"desc", "笑"}},
                   "photo", bytes.empty() ? smallJpeg() : bytes);
        EXPECT_EQ(reply["code"].intValue(), 1) << reply["message"].textOr("");
        return reply["photoid"].textOr("");
    }

    static std::string smallJpeg(int width = 40, int height = 30) {
        RgbImage image;
        image.width = width;
        image.height = height;
        // Width is widened to size_t before multiplying. By default 40 × 30 × 3 gives 3600 bytes,
        // all 180: a flat grey picture.
        image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 180);
        return encodeJpeg(image, 80);
    }

private:
    // Members are destroyed in reverse order, so the client goes before the service, and the
    // scratch database goes last.
    std::unique_ptr<ScratchDatabase> scratch_;
    tendril::testing::TempFolder folder_;
    std::unique_ptr<TendrilService> service_;
    std::unique_ptr<httplib::Client> client_;
};

} // namespace tendril::service::testing
