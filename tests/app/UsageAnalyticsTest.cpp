/*
 * Checks that the launch and termination counters persist in one file across instances. The file
 * also records the channel text. A file that cannot be read back starts the counts afresh.
 */
#include "app/UsageAnalytics.h"
#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tendril;
using tendril::testing::TempFolder;

TEST(UsageAnalyticsTest, CountsLaunchesAcrossRunsAndSurvivesADamagedFile) {
    TempFolder folder;
    // A temporary instance counts the first launch; the second instance reads that count from the
    // file before adding its own.
    UsageAnalytics(folder / "analytics").start("key", "MQarto", 100);
    UsageAnalytics analytics(folder / "analytics");
    analytics.start("key", "MQarto", 200);
    analytics.recordTermination(300);
    EXPECT_EQ(analytics.launches(), 2);
    EXPECT_EQ(analytics.terminations(), 1);
    auto text = platform::files::readFile(folder / "analytics");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("channel\tMQarto\n"), std::string::npos);

    ASSERT_TRUE(platform::files::writeAtomically(folder / "analytics", "garbage"));
    analytics.start("key", "MQarto", 400);
    // After the file is overwritten with unreadable text, the next start counts from one again
    // instead of failing.
    EXPECT_EQ(analytics.launches(), 1);
}
