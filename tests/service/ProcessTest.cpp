// The command-line program: starts on a data folder, serves, and stops cleanly on a signal.
#include "ServiceProcess.h"
#include "TestDatabase.h"
#include "net/JsonParser.h"
#include "support/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>

namespace tendril::service::testing {
namespace {

// Logs in as a fixed user and returns the reply's code as text, or "no reply" when the request
// fails, so a dead process shows in the assertion message.
std::string login(int port) {
    httplib::Client client("127.0.0.1", port);
    httplib::Params params{{"appid", "tendril-ios"},
                           {"token", "5f1c0e7a9b3d4e21"},
                           {"username", "doudou_mama"},
                           {"password", "tendril123"}};
    auto result = client.Post("/api/login", params);
    if (!result) return "no reply";
    return JsonParser().objectWithString(result->body)["code"].textOr("");
}

TEST(ServiceProcessTest, StopsCleanlyOnSignalsAndKeepsItsData) {
    tendril::testing::TempFolder folder;
    auto database = ScratchDatabase::forThisRun();
    std::vector<std::string> options = databaseOptions(database);
    // Both runs reuse this port, so the first process must release it when stopped.
    int port = freePort();
    {
        std::vector<std::string> seeded = options;
        // Only the first run gets --seed demo, which must create the user login() signs in as.
        seeded.insert(seeded.end(), {"--seed", "demo"});
        ServiceProcess process(folder.path().string(), port, seeded);
        EXPECT_EQ(login(port), "1");
        // stop sends the signal and must report exit status 0 for a clean shutdown.
        EXPECT_EQ(process.stop(SIGINT), 0);
    }
    {
        // Runs again on the same folder and database without seeding; a successful login shows the
        // seeded data outlived the first process.
        ServiceProcess process(folder.path().string(), port, options);
        EXPECT_EQ(login(port), "1");
        // SIGTERM must end the process just as cleanly as SIGINT did.
        EXPECT_EQ(process.stop(SIGTERM), 0);
    }
}

} // namespace
} // namespace tendril::service::testing
