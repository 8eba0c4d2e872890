/*
 * Checks the multipart boundary helpers. A scanner fed content in pieces of any size must report
 * the boundary exactly when the whole content holds it. Boundaries made from the same base must
 * keep that base as a prefix and differ between calls.
 */
#include "net/MultipartBoundary.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

// Whatever sizes the content arrives in, the boundary is found exactly when the content
// holds it.
TEST(MultipartBoundaryTest, ScannerFindsTheBoundaryAcrossAnyPieceSizes) {
    const std::string boundary = "0xB0UND";
    struct Case {
        std::string content;
        bool holds;
    };
    // "0xB0UN0xB0UND" makes a partial match fail one byte short, so the scanner must restart
    // inside what it has already read. "0xB0UN D0xB0U" holds both halves of the boundary, but a
    // space splits them.
    const Case cases[] = {
        {"0xB0UND", true}, {"....0xB0UND", true},    {"0xB0UND....", true},          {"0xB0UN0xB0UND", true},
        {"0xB0UN", false}, {"0xB0UN D0xB0U", false}, {std::string(100, 'x'), false},
    };
    for (const auto& test : cases) {
        // Pieces of 1, 2, 3, 6 and 7 bytes split the seven-byte boundary at each possible point.
        // With 64, most contents arrive whole and the 100-byte case arrives in two pieces.
        for (std::size_t size : {1u, 2u, 3u, 6u, 7u, 64u}) {
            BoundaryScanner scanner(boundary);
            for (std::size_t at = 0; at < test.content.size(); at += size)
                scanner.feed(std::string_view(test.content).substr(at, size));
            EXPECT_EQ(scanner.found(), test.holds) << test.content << " in pieces of " << size;
        }
    }
}

TEST(MultipartBoundaryTest, RandomBoundariesKeepTheBaseAndDiffer) {
    const std::string first = randomBoundary("base");
    const std::string second = randomBoundary("base");
    EXPECT_EQ(first.rfind("base", 0), 0u);
    // For the base "base", the result is 20 characters, and its first four are the base.
    EXPECT_EQ(first.size(), 20u);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace tendril
