// A seeded round of random, mostly malformed requests: whatever arrives, the service stays
// up, answers every API call it accepts with the reply envelope, and keeps its data.
#include "RawConnection.h"
#include "ServiceFixture.h"

#include <atomic>
#include <random>
#include <thread>

namespace tendril::service::testing {
namespace {

// The fixture's only change to the service config is a one-second read time-out, which bounds how
// long a short-bodied request ties up one sending lane.
class FuzzTest : public ServiceFixture {
    // A request that announces more than it sends waits this long for the rest.
    void configure(ServiceConfig& config) override { config.readTimeoutSeconds = 1; }
};

// Call names a request aims at, each equally likely through below(std::size(endpoints)).
const char* const endpoints[] = {"login",          "register",           "checkusername",  "loginbyqq",
                                 "getphotolist",   "lssuephoto",         "updatephoto",    "deletephoto",
                                 "bless",          "revertbless",        "replylist",      "like",
                                 "updatebabyinfo", "uploadphonebook",    "getphonebook",   "feedback",
                                 "attentionuser",  "getblesslistbyuser", "sendinvitation", "nosuchcall"};
// Field names that form() and multipart() pair with random values, so fields reach calls that do
// not expect them.
const char* const fieldNames[] = {"username",   "password",   "email",          "photoid",  "blessid",
                                  "replyuid",   "blessdesc",  "replyblessdesc", "desc",     "shoottime",
                                  "pageoffset", "hitperpage", "nickname",       "birthday", "birthweight",
                                  "phonebook",  "content",    "attentUid",      "operate",  "friends",
                                  "mobile",     "qqnickname"};

// Builds one raw HTTP/1.1 request per next() call from a seeded mt19937, so the same seed replays
// the same request sequence. account_ and config_ are held by reference and must outlive the
// maker.
class RequestMaker {
public:
    RequestMaker(std::uint32_t seed, const Account& account, const ServiceConfig& config)
        : random_(seed), account_(account), config_(config) {}

    // The form body is drawn first, then the request line and headers. A multipart choice replaces
    // that body, and Content-Length is computed from whichever body is finally appended after the
    // blank line.
    std::string next() {
        std::string body = form();
        // One draw picks the method: below 0.9 gives POST, up to 0.95 GET, up to 0.98 PUT, up to
        // 0.99 a method with a path glued on, otherwise two raw bytes. About one request in a
        // hundred therefore has a broken request line.
        double kind = std::uniform_real_distribution<double>(0, 1)(random_);
        std::string request = kind < 0.9    ? "POST"
                              : kind < 0.95 ? "GET"
                              : kind < 0.98 ? "PUT"
                              : kind < 0.99 ? "POST /../../etc"
                                            : "\x01\x02";
        request +=
            " /api/" + std::string(endpoints[below(std::size(endpoints))]) + suffix() + " HTTP/1.1\r\n";
        request += "Host: 127.0.0.1\r\nConnection: close\r\n";
        if (chance(0.5)) request += "Accept-Encoding: gzip\r\n";
        if (chance(0.15)) {
            std::string boundary = "b" + std::to_string(below(1000));
            request += "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
            body = multipart(boundary);
        } else if (chance(0.9)) {
            request += "Content-Type: application/x-www-form-urlencoded\r\n";
        }
        std::size_t declared = body.size();
        // For a 10-byte body this declares 11 to 74 bytes, so the service waits for bytes that
        // never come until its read time-out.
        if (chance(0.05)) declared = body.size() + below(64) + 1; // announced, never sent
        // below(size + 1) yields 0 to size, so this can equal the real size. When both overrides
        // fire, this one wins.
        if (chance(0.05)) declared = below(body.size() + 1);      // shorter than sent
        // One request in twenty sends no Content-Length at all, whatever was computed above.
        if (chance(0.95)) request += "Content-Length: " + std::to_string(declared) + "\r\n";
        // Rarely adds a header whose name is up to 8999 bytes long.
        if (chance(0.03)) request += std::string(below(9000), 'h') + ": x\r\n";
        request += "\r\n";
        return request + body;
    }

private:
    // Uniform index in [0, n). n == 0 returns 0 instead of building a distribution whose maximum
    // is below its minimum.
    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    std::string pick(std::initializer_list<const char*> options) {
        return *(options.begin() + below(options.size()));
    }
    // Rarely appends a sid query to the path, so a value also arrives through the URL.
    std::string suffix() { return chance(0.05) ? std::string("?sid=") + value() : std::string(); }

    // Picks one of nine equally likely kinds of value: signed integers, digits beyond the int64
    // range, multi-byte text, a fixed byte string, quote-laden text, a JSON array trailed by
    // unclosed brackets, a run of one letter, the owner's real userid, or random bytes.
    std::string value() {
        switch (below(9)) {
        // random_() gives 0 to 2^32-1, and subtracting 2^31 maps that onto -2^31 to 2^31-1; a draw
        // of 0 becomes -2147483648.
        case 0: return std::to_string(static_cast<std::int64_t>(random_()) - (1LL << 31));
        case 1: return "9223372036854775808";
        case 2: return "宝宝" + std::to_string(below(100));
        case 3: return "\xC3\x28\xFF";
        case 4: return "' OR 1=1 --";
        case 5: return "[{\"name\":\"a\",\"mobile\":\"13800138000\"}," + std::string(below(40), '[');
        case 6: return std::string(below(5000), static_cast<char>('a' + below(26)));
        case 7: return account_.userid;
        default: {
            std::string bytes(below(40), '\0');
            // Each byte keeps only the low bits of a full draw, so NUL and high bytes both occur.
            for (char& c : bytes) c = static_cast<char>(random_());
            return bytes;
        }
        }
    }

    // About 80% of bodies carry the app credentials and 60% the owner's session pair, so some
    // requests are shaped like real calls. Up to five random fields follow.
    std::string form() {
        std::vector<std::pair<std::string, std::string>> fields;
        if (chance(0.8)) {
            fields.emplace_back("appid", config_.appid);
            fields.emplace_back("token", config_.token);
        }
        if (chance(0.6)) {
            fields.emplace_back("sid", account_.sid);
            fields.emplace_back("userid", account_.userid);
        }
        // below(6) adds 0 to 5 extra fields, and the same name may repeat.
        for (std::size_t i = below(6); i > 0; --i)
            fields.emplace_back(fieldNames[below(std::size(fieldNames))], value());
        std::string body;
        for (const auto& [name, text] : fields) {
            if (!body.empty()) body += "&";
            body += httplib::detail::encode_query_param(name) + "=" +
                    (chance(0.05) ? text + "%" : httplib::detail::encode_query_param(text));
        }
        return body;
    }

    // Writes zero to three parts, each named photo or a random field name, half of them with a
    // filename. The closing boundary is left off in about 20% of bodies, so a body with zero parts
    // is either just the closing line or empty.
    std::string multipart(const std::string& boundary) {
        std::string body;
        for (std::size_t i = below(4); i > 0; --i) {
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                    std::string(chance(0.5) ? "photo" : fieldNames[below(std::size(fieldNames))]) + "\"";
            if (chance(0.5)) body += "; filename=\"x.jpg\"";
            body += "\r\n\r\n" + (chance(0.3) ? std::string("\xFF\xD8\xFF\xE0") + value() : value()) + "\r\n";
        }
        if (chance(0.8)) body += "--" + boundary + "--\r\n";
        return body;
    }

    // The only source of randomness, so a lane's seed fixes its whole request sequence.
    std::mt19937 random_;
    const Account& account_;
    const ServiceConfig& config_;
};

// The status line and body of one HTTP reply, when it is one.
bool readReply(const std::string& bytes, int& status, std::string& body) {
    // Needs the 9-byte status prefix plus a three-digit code, 12 bytes in all. A closed or garbled
    // reply returns false, and the caller skips it.
    if (bytes.rfind("HTTP/1.1 ", 0) != 0 || bytes.size() < 12) return false;
    // atoi over the three characters at offset 9, so "HTTP/1.1 200 OK" yields 200 and non-digits
    // yield 0.
    status = std::atoi(bytes.substr(9, 3).c_str());
    std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    body = bytes.substr(end + 4);
    return true;
}

// Eight connections at a time, so the round also runs calls side by side. A request that
// announces more than it sends holds its connection for the read time-out.
TEST_F(FuzzTest, RandomRequestsGetAnswersAndChangeNothingTheyShouldNot) {
    Account owner = registerAccount("owner_01");
    std::string photoid = publish(owner);
    // All lanes share one four-second deadline. Each lane stops at 400 requests or at the
    // deadline, whichever comes first.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    std::atomic<int> sent{0}, envelopes{0};
    std::vector<std::thread> senders;
    for (std::uint32_t lane = 0; lane < 8; ++lane) {
        // Each lane has its own seed and maker, so no generator is shared between threads. owner
        // and the config are only read.
        senders.emplace_back([&, lane] {
            RequestMaker maker(20261212 + lane, owner, context().config);
            // ++sent runs after every continue too, so sent counts each request that got an answer
            // or a skip.
            for (int n = 0; n < 400 && std::chrono::steady_clock::now() < until; ++n, ++sent) {
                RawConnection connection(port());
                // A failed ASSERT in the lambda only returns from that lane's function. The
                // failure is still recorded for the test.
                ASSERT_TRUE(connection.connected()) << "the service stopped accepting connections";
                connection.send(maker.next());
                std::string bytes =
                    connection.receive(std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
                int status = 0;
                std::string body;
                // Only 200 replies are checked. Error statuses and non-HTTP bytes count as sent
                // but not as envelopes.
                if (!readReply(bytes, status, body) || status != 200) continue;
                if (body.rfind("\x1f\x8b", 0) == 0) continue; // gzipped: the conventions test reads those
                JsonValue reply = parse(body);
                EXPECT_TRUE(reply["code"].isNumber()) << body.substr(0, 200);
                ++envelopes;
            }
        });
    }
    for (std::thread& sender : senders) sender.join();
    // At least a quarter of the attempts must yield an envelope; for example, 3200 sent needs more
    // than 800.
    EXPECT_GT(envelopes.load(), sent.load() / 4) << "too few requests reached the calls to tell anything";
    JsonValue login = call("login", {{"username", "owner_01"}, {"password", "secret99"}});
    // Only a numeric code is required here, not a successful login.
    EXPECT_TRUE(login["code"].isNumber());
    JsonValue list = callAs(owner, "getphotolist", {{"pageoffset", "1"}});
    // The owner's session still answers with code 1, and the photo published before the round is
    // still counted.
    EXPECT_EQ(list["code"].intValue(), 1);
    EXPECT_GE(list["total"].intValue(), 1);
}

} // namespace
} // namespace tendril::service::testing
