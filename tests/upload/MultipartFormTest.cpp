/*
 * Pins down the multipart body that generateFormDataFromPostDictionary builds. Each part opens
 * with "--" and the boundary, and parts come sorted by field name, so "desc" precedes "photo"
 * whatever order they were listed in. A file part carries filename "image.jpg" and Content-Type
 * image/jpeg. The body ends with the boundary followed by "--". chooseBoundary keeps
 * multipartBoundary unless a value contains it.
 */
#include "upload/MultipartForm.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

TEST(MultipartFormTest, OneTextFieldByteForByte) {
    const PostDictionary fields{{"a", FormValue::text("b")}};
    const std::string expected = "--------------0x0x0x0x0x0x0x0x\r\n"
                                 "Content-Disposition: form-data; name=\"a\"\r\n"
                                 "\r\n"
                                 "b\r\n"
                                 "--------------0x0x0x0x0x0x0x0x--\r\n";
    EXPECT_EQ(generateFormDataFromPostDictionary(fields), expected);
    EXPECT_EQ(chooseBoundary(fields), multipartBoundary);
}

TEST(MultipartFormTest, FilePartAndTextInTableOrder) {
    // The explicit length keeps the embedded zero byte from ending the string. These bytes, CR LF
    // included, must reach the body unchanged.
    const std::string jpeg("\xFF\xD8\x00\r\n\xFF\xD9", 7);
    const PostDictionary fields{{"photo", FormValue::jpeg(jpeg)}, {"desc", FormValue::text("宝宝")}};
    const std::string expected = "--------------0x0x0x0x0x0x0x0x\r\n"
                                 "Content-Disposition: form-data; name=\"desc\"\r\n\r\n"
                                 "宝宝\r\n"
                                 "--------------0x0x0x0x0x0x0x0x\r\n"
                                 "Content-Disposition: form-data; name=\"photo\"; filename=\"image.jpg\"\r\n"
                                 "Content-Type: image/jpeg\r\n\r\n" +
                                 jpeg +
                                 "\r\n"
                                 "--------------0x0x0x0x0x0x0x0x--\r\n";
    EXPECT_EQ(generateFormDataFromPostDictionary(fields), expected);
}

TEST(MultipartFormTest, ValueHoldingTheBoundaryGetsAnotherBoundary) {
    // A text value that carries the default boundary and a fake part header. Under the default
    // boundary, the body would seem to hold a forged "userid" part.
    const std::string forged = "x\r\n--------------0x0x0x0x0x0x0x0x\r\n"
                               "Content-Disposition: form-data; name=\"userid\"\r\n\r\n1";
    const PostDictionary fields{{"desc", FormValue::text(forged)}, {"userid", FormValue::text("7")}};
    const std::string boundary = chooseBoundary(fields);
    EXPECT_NE(boundary, multipartBoundary);
    // The replacement keeps multipartBoundary as its prefix and extends it, and it must appear
    // nowhere in the value.
    EXPECT_EQ(boundary.substr(0, multipartBoundary.size()), multipartBoundary);
    EXPECT_EQ(forged.find(boundary), std::string::npos);
    const std::string body = generateFormDataFromPostDictionary(fields, boundary);
    // Exactly two parts start with the chosen boundary.
    std::size_t parts = 0;
    // Counts each part opener, searching again one byte past each hit. The forged value would add
    // a third part if the boundary were left unchanged.
    for (std::size_t at = body.find("--" + boundary + "\r\n"); at != std::string::npos;
         at = body.find("--" + boundary + "\r\n", at + 1)) {
        ++parts;
    }
    EXPECT_EQ(parts, 2u);
}

} // namespace
} // namespace tendril
