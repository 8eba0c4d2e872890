#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tendril::platform;
using tendril::testing::TempFolder;

namespace {

TEST(FilesTest, HelpersReportFailureInsteadOfThrowing) {
    TempFolder folder;
    EXPECT_FALSE(files::readFile(folder / "missing"));
    EXPECT_FALSE(files::fileSize(folder / "missing"));
    EXPECT_FALSE(files::moveItem(folder / "missing", folder / "other"));
    EXPECT_FALSE(files::writeAtomically(folder / "no-such-dir" / "file", "x"));

    ASSERT_TRUE(files::createDirectories(folder / "a" / "b"));
    ASSERT_TRUE(files::writeAtomically(folder / "a" / "b" / "f", "hello"));
    EXPECT_EQ(files::fileSize(folder / "a" / "b" / "f"), 5u);
    EXPECT_TRUE(files::creationDate(folder / "a" / "b" / "f"));
    ASSERT_TRUE(files::moveItem(folder / "a" / "b" / "f", folder / "g"));
    EXPECT_EQ(files::readFile(folder / "g"), std::optional<std::string>("hello"));
    ASSERT_TRUE(files::removeItem(folder / "a"));
    EXPECT_FALSE(files::exists(folder / "a"));
}

TEST(FilesTest, SafeFileNameKeepsOutsideNamesInsideTheirFolder) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"photo_1.jpg", "photo_1.jpg"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a/b\\c", "a_b_c"},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
        {std::string("nul\0byte", 8), "nul_byte"},
        {std::string(300, 'x'), std::string(200, 'x')},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(files::safeFileName(in), out) << in;
    // A cut never leaves half of a multi-byte character.
    auto cut = files::safeFileName(std::string(99, 'x') + "宝宝", 100);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, std::string(99, 'x'));
}

} // namespace
