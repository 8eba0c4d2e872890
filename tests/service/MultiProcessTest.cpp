// Two service processes on one database (the SQLite file of a shared data folder, or a
// database on the run's PostgreSQL cluster) and one pictures folder: any process answers
// any call, and what the processes count side by side stays exact.
#include "ServiceFixture.h"
#include "ServiceProcess.h"

#include <atomic>
#include <thread>

namespace tendril::service::testing {
namespace {

// Wraps a client bound to one process's port, with a 20-second read time-out, and adds the app
// credentials to every call's fields.
class Endpoint {
public:
    explicit Endpoint(int port) : client_("127.0.0.1", port) { client_.set_read_timeout(20, 0); }

    JsonValue call(const std::string& name, Fields fields) {
        httplib::Params params{{"appid", "tendril-ios"}, {"token", "5f1c0e7a9b3d4e21"}};
        // httplib::Params is a multimap, so the call's fields are added beside the credentials,
        // and a repeated key is sent twice.
        for (auto& [key, value] : fields) params.emplace(key, value);
        auto result = client_.Post(("/api/" + name).c_str(), params);
        // A request that gets no reply returns a default-constructed JsonValue instead of
        // throwing.
        if (!result) return {};
        return JsonParser().fragmentWithString(result->body);
    }
    httplib::Client& client() { return client_; }

private:
    httplib::Client client_;
};

// Encodes a uniform mid-grey JPEG at quality 80. For 64×48 that starts from 9216 bytes of RGB.
std::string grey(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 128);
    return encodeJpeg(image, 80);
}

TEST(MultiProcessTest, TwoProcessesShareSessionsPicturesAndCounts) {
    tendril::testing::TempFolder folder;
    auto database = ScratchDatabase::forThisRun();
    std::vector<std::string> options = databaseOptions(database);
    // The second port is picked while the first process listens, so the two differ.
    int portA = freePort();
    ServiceProcess first(folder.path().string(), portA, options);
    int portB = freePort();
    ServiceProcess second(folder.path().string(), portB, options);
    // Each endpoint talks to a single process, so reading through b what was written through a
    // shows the state lives in the shared database or folder.
    Endpoint a(portA), b(portB);

    JsonValue registered = a.call(
        "register", {{"username", "owner_01"}, {"password", "secret99"}, {"email", "owner@example.com"}});
    ASSERT_EQ(registered["code"].intValue(), 1) << registered["message"].textOr("");
    std::string userid = registered["userid"].textOr("");
    JsonValue signedIn = b.call("login", {{"username", "owner_01"}, {"password", "secret99"}});
    ASSERT_EQ(signedIn["code"].intValue(), 1);
    // The same userid through b confirms both processes read one accounts table.
    EXPECT_EQ(signedIn["userid"].textOr(""), userid);
    // A session opened through one process is good on the other.
    std::string sid = registered["sid"].textOr("");
    EXPECT_EQ(b.call("getblessnewcount", {{"sid", sid}, {"userid", userid}})["code"].intValue(), 1);

    httplib::MultipartFormDataItems photo{{"appid", "tendril-ios", "", ""},
                                          {"token", "5f1c0e7a9b3d4e21", "", ""},
                                          {"sid", sid, "", ""},
                                          {"userid", userid, "", ""},
                                          {"shoottime", "2012-05-01 10:00:00", "", ""},
                                          {"photo", grey(64, 48), "p.jpg", "image/jpeg"}};
    auto uploaded = a.client().Post("/api/lssuephoto", photo);
    ASSERT_TRUE(uploaded);
    std::string photoid = JsonParser().fragmentWithString(uploaded->body)["photoid"].textOr("");
    ASSERT_FALSE(photoid.empty());
    JsonValue wall = b.call("getphotolist", {{"sid", signedIn["sid"].textOr("")}, {"userid", userid}});
    ASSERT_EQ(wall["total"].intValue(), 1);
    EXPECT_EQ(wall["searchresult"][0]["photoid"].textOr(""), photoid);
    std::string url = wall["searchresult"][0]["bigphotourl"].textOr("");
    // Keeping only the URL path from /files/ on and fetching it through b shows b serves a picture
    // stored through a.
    auto picture = b.client().Get(url.substr(url.find("/files/")).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_TRUE(decodeImage(picture->body, 1 << 20).has_value());

    // Blessings sent through both processes at once are all kept.
    JsonValue visitor = b.call(
        "register", {{"username", "visitor1"}, {"password", "secret99"}, {"email", "visitor@example.com"}});
    ASSERT_EQ(visitor["code"].intValue(), 1);
    constexpr int perThread = 10;
    std::atomic<int> accepted{0};
    std::vector<std::thread> senders;
    // Six lanes of ten blessings each, one client per lane.
    for (int lane = 0; lane < 6; ++lane) {
        senders.emplace_back([&, lane] {
            // Odd lanes use b and even lanes use a, so three lanes hit each process at once.
            Endpoint through(lane % 2 ? portB : portA);
            for (int n = 0; n < perThread; ++n) {
                JsonValue sent = through.call("bless", {{"sid", visitor["sid"].textOr("")},
                                                        {"userid", visitor["userid"].textOr("")},
                                                        {"photoid", photoid},
                                                        {"blessdesc", "好"}});
                if (sent["code"].intValue() == 1) ++accepted;
            }
        });
    }
    for (std::thread& sender : senders) sender.join();
    // All 60 (6 × 10) must be accepted, and the photo's list and b's new-blessing count must each
    // show exactly 60, so none were lost or doubled by concurrent writes.
    EXPECT_EQ(accepted.load(), 6 * perThread);
    JsonValue list = a.call("getblesslistbyphoto", {{"sid", sid}, {"userid", userid}, {"photoid", photoid}});
    EXPECT_EQ(list["total"].intValue(), 6 * perThread);
    EXPECT_EQ(b.call("getblessnewcount", {{"sid", sid}, {"userid", userid}})["newcount"].intValue(),
              6 * perThread);

    // Wrong passwords sent to both processes at once lock the account for both.
    std::vector<std::thread> guessers;
    // Eight concurrent wrong passwords, four through each process.
    for (int lane = 0; lane < 8; ++lane) {
        guessers.emplace_back([&, lane] {
            Endpoint through(lane % 2 ? portB : portA);
            through.call("login", {{"username", "visitor1"}, {"password", "wrong-one"}});
        });
    }
    for (std::thread& guesser : guessers) guesser.join();
    // The correct password is now refused with code 0, checked on each process in turn.
    EXPECT_EQ(a.call("login", {{"username", "visitor1"}, {"password", "secret99"}})["code"].intValue(), 0);
    EXPECT_EQ(b.call("login", {{"username", "visitor1"}, {"password", "secret99"}})["code"].intValue(), 0);
}

} // namespace
} // namespace tendril::service::testing
