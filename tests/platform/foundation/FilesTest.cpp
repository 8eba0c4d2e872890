/*
 * Tests for the files helpers. Failures come back as false or an empty optional instead of
 * exceptions. Atomic writes leave one whole version and no temporaries, even from concurrent
 * writers. safeFileName turns a name from outside into one that stays inside its folder, or into
 * none when nothing usable is left.
 */
#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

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

TEST(FilesTest, ConcurrentAtomicWritesOfOneFileLeaveOneWholeVersion) {
    TempFolder folder;
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&folder, i] {
            // Each writer's content is one repeated letter, so a mix of two writers would show as
            // more than one letter in the final file.
            std::string content(64 * 1024, static_cast<char>('a' + i));
            for (int round = 0; round < 20; ++round)
                EXPECT_TRUE(files::writeAtomically(folder / "shared", content));
        });
    }
    for (auto& writer : writers) writer.join();
    auto text = files::readFile(folder / "shared");
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 64u * 1024);
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos) << "one writer's content, whole";
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    // Only the shared file remains, so every temporary was renamed or removed.
    EXPECT_EQ(entries, 1) << "no temporaries left behind";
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
