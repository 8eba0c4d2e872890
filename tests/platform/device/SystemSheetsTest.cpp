/*
 * Tests for the shared system-sheet service. With no presenter installed, a request finishes by
 * itself as Sent on the next main-loop turn; an installed presenter receives the request and the
 * finish callback and chooses the result. Each closed sheet leaves a record of its request and
 * result, and a message also leaves a line in the log file. The fixture resets the process-wide
 * SystemSheets::shared() instance both before and after each test.
 */
#include "platform/device/SystemSheets.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tendril::platform;

namespace {

class SystemSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Finish callbacks are delivered through the main loop, so the test thread must own it for
        // runPending() to run them.
        RunLoop::main().adoptCurrentThread();
        sheets.clearRecords();
        sheets.setPresenter({});
        sheets.setLogFile(folder / "SystemSheets.log");
    }
    void TearDown() override {
        sheets.setPresenter({});
        sheets.clearRecords();
        // Drains any finish still queued, so no callback from this test runs during the next one.
        RunLoop::main().runPending();
    }

    tendril::testing::TempFolder folder;
    SystemSheets& sheets = SystemSheets::shared();
};

TEST_F(SystemSheetsTest, MessageIsRecordedAndFinishesLaterOnTheMainLoop) {
    std::optional<SheetResult> finished;
    sheets.composeMessage({"13800138000"}, "来看看宝宝吧\nhttp://example.test/app",
                          [&](SheetResult r) { finished = r; });
    // composeMessage never calls the callback synchronously; it runs only once the main loop
    // turns.
    EXPECT_FALSE(finished.has_value());
    RunLoop::main().runPending();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(*finished, SheetResult::Sent);

    auto records = sheets.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].request.kind, SheetKind::Message);
    EXPECT_EQ(records[0].request.recipients, std::vector<std::string>{"13800138000"});

    auto log = files::readFile(folder / "SystemSheets.log");
    ASSERT_TRUE(log.has_value());
    // The body's newline is logged as the two characters backslash and n, which keeps each record
    // on one log line.
    EXPECT_NE(log->find("message sent to=13800138000 body=来看看宝宝吧\\nhttp://example.test/app\n"),
              std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((folder / "SystemSheets.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SystemSheetsTest, OpenURLRoutesBySchemeAndRefusesUnknownOnes) {
    struct Case {
        const char* address;
        bool taken;
        SheetKind kind;
        const char* target;
        bool confirm;
        SheetResult result;
    };
    // Each case gives openURL's answer, the kind, target and confirm flag recorded, and the
    // result. telprompt gives a confirmed call, tel an unconfirmed one and https an open. Any
    // other scheme is refused but still recorded as Failed.
    const Case cases[] = {
        {"telprompt://0571-88886666", true, SheetKind::PhoneCall, "0571-88886666", true, SheetResult::Sent},
        {"tel:10086", true, SheetKind::PhoneCall, "10086", false, SheetResult::Sent},
        {"https://example.test/download", true, SheetKind::OpenAddress, "https://example.test/download",
         false, SheetResult::Sent},
        {"itms-apps://itunes.example/app", false, SheetKind::OpenAddress, "itms-apps://itunes.example/app",
         false, SheetResult::Failed},
        {"file:///etc/passwd", false, SheetKind::OpenAddress, "file:///etc/passwd", false,
         SheetResult::Failed},
    };
    for (const auto& c : cases) {
        sheets.clearRecords();
        EXPECT_EQ(sheets.openURL(c.address), c.taken) << c.address;
        auto records = sheets.records();
        ASSERT_EQ(records.size(), 1u) << c.address;
        EXPECT_EQ(records[0].request.kind, c.kind) << c.address;
        EXPECT_EQ(records[0].request.address, c.target) << c.address;
        EXPECT_EQ(records[0].request.confirm, c.confirm) << c.address;
        EXPECT_EQ(records[0].result, c.result) << c.address;
    }
}

TEST_F(SystemSheetsTest, AnInstalledPresenterDecidesTheResult) {
    SystemSheets::Finish pending;
    SheetRequest shown;
    sheets.setPresenter([&](const SheetRequest& request, SystemSheets::Finish finish) {
        shown = request;
        pending = std::move(finish);
    });
    std::optional<SheetResult> finished;
    sheets.composeMessage({"1", "2"}, "hi", [&](SheetResult r) { finished = r; });
    EXPECT_EQ(shown.recipients, (std::vector<std::string>{"1", "2"}));
    // A record is written only when the sheet finishes, not when it is shown.
    EXPECT_TRUE(sheets.records().empty()) << "nothing is recorded before the sheet closes";
    ASSERT_TRUE(pending);
    pending(SheetResult::Cancelled);
    RunLoop::main().runPending();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(*finished, SheetResult::Cancelled);
    EXPECT_EQ(sheets.records().at(0).result, SheetResult::Cancelled);
}

} // namespace
