/*
 * Checks the walkthrough contact sheet: capture paths become entries, entries become an HTML page,
 * and the page is written as index.html. Each entry keeps the file name, the screen name taken
 * from it, and a caption. The caption comes from a known text or, failing that, is spelled out
 * from the screen name.
 */
#include "app/walkthrough/ContactSheet.h"
#include "support/TempFolder.h"

#include "platform/foundation/Files.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

TEST(ContactSheetTest, NamesEachCaptureAfterItsScreenInCaptureOrder) {
    // Each screen name is the file name without its leading number, dash and extension; for
    // example, "11-home-timeline.png" becomes "home-timeline".
    auto entries =
        contactSheetEntries({"/w/01-guide.png", "/w/11-home-timeline.png", "/w/45-odd_new-screen.png"});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].file, "01-guide.png");
    EXPECT_EQ(entries[0].screen, "guide");
    EXPECT_EQ(entries[1].screen, "home-timeline");
    EXPECT_EQ(entries[1].caption, "Home: the baby's header and the photos day by day");
    // A screen nobody wrote a caption for is named in words rather than left bare.
    EXPECT_EQ(entries[2].screen, "odd_new-screen");
    // Underscores and dashes become spaces and the first letter is capitalised: "odd_new-screen"
    // becomes "Odd new screen".
    EXPECT_EQ(entries[2].caption, "Odd new screen");
}

TEST(ContactSheetTest, PageShowsEveryPictureWithItsCaptionAndEscapesText) {
    std::vector<ContactSheetEntry> entries{{"01-guide.png", "guide", "First <launch> & \"guide\""},
                                           {"02-login.png", "login", "Sign-in"}};
    // The second argument is shown verbatim in the page's summary line alongside the entry count.
    auto html = contactSheetHtml(entries, "2026-01-02 03:04");
    EXPECT_NE(html.find("<img src=\"01-guide.png\""), std::string::npos);
    EXPECT_NE(html.find("<img src=\"02-login.png\""), std::string::npos);
    // All four of <, >, & and " in a caption are written as entities, so caption text cannot add
    // markup to the page.
    EXPECT_NE(html.find("First &lt;launch&gt; &amp; &quot;guide&quot;"), std::string::npos);
    EXPECT_NE(html.find("2 screens, photographed 2026-01-02 03:04"), std::string::npos);
    EXPECT_LT(html.find("01-guide.png"), html.find("02-login.png"));
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(ContactSheetTest, WritesIndexHtmlBesideThePictures) {
    testing::TempFolder folder;
    // The result holds either the path written or an error whose message is shown when the write
    // fails.
    auto written = writeContactSheet(folder.path(), {{"01-guide.png", "guide", "Guide"}}, "today");
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(written.value(), folder.path() / "index.html");
    auto bytes = platform::files::readFile(folder.path() / "index.html");
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("01-guide.png"), std::string::npos);
}

} // namespace
} // namespace tendril
