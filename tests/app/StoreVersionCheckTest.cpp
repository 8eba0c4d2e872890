/*
 * Checks how a store lookup reply is turned into an update offer. Versions are compared as plain
 * numbers read after the dots are dropped. The last entry of "results" supplies the store's
 * version and notes. An offer comes back only when the store's number is larger than the bundle's,
 * and its title is that number as text.
 */
#include "app/StoreVersionCheck.h"
#include "net/JSONUtil.h"

#include <gtest/gtest.h>

using namespace tendril;

namespace {

TEST(StoreVersionCheckTest, ComparesVersionsAsNumbersWithoutDots) {
    struct Case {
        const char* reply;
        const char* bundle;
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {R"({"results":[{"version":"1.2","releaseNotes":"n"}]})", "1.1.5", std::nullopt}, // 12 < 115
        {R"({"results":[{"version":"2.0","releaseNotes":"n"}]})", "1.9", "20"},
        {R"({"results":[{"version":"1.0","releaseNotes":"n"}]})", "1.0", std::nullopt},
        {R"({"results":[]})", "1.0", std::nullopt},
        {R"({"resultCount":0})", "1.0", std::nullopt},
        {R"({"results":[{"version":"9.9"},{"version":"0.1"}]})", "1.0", std::nullopt}, // the last wins
        {R"({"results":[{"version":"3"}]})", "", "3"},
    };
    for (const auto& [reply, bundle, title] : cases) {
        auto offer = evaluateStoreVersion(JSONUtil::analyString(std::string_view(reply)), bundle);
        // Compares only the title, or the absence of an offer, for each reply.
        EXPECT_EQ(offer ? std::optional<std::string>(offer->title) : std::nullopt, title) << reply;
    }
}

TEST(StoreVersionCheckTest, TheLastResultGivesVersionAndNotes) {
    auto reply = JSONUtil::analyString(std::string_view(
        R"({"results":[{"version":"5.0","releaseNotes":"first"},{"version":"2.1","releaseNotes":"second"}]})"));
    auto offer = evaluateStoreVersion(reply, "1.0");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->title, "21");
    EXPECT_EQ(offer->releaseNotes, "second");
}

TEST(StoreVersionCheckTest, VersionNumbersReadLikeThePlatform) {
    EXPECT_EQ(versionNumber("1.1.5"), 115);
    EXPECT_EQ(versionNumber(""), 0);
    // Reading stops at the first non-digit once the dots are gone: "2.0b1" gives 20, and text with
    // no leading digit gives 0.
    EXPECT_EQ(versionNumber("2.0b1"), 20);
    EXPECT_EQ(versionNumber("beta"), 0);
}

} // namespace
