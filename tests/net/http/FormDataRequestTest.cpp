/*
 * Exercises how FormDataRequest builds request bodies, using the loopback server_ from EngineTest,
 * which records each request so the tests can compare the exact bytes sent. URL-encoded bodies
 * join key=value pairs in the order they were set. Adding a file or data entry, or calling
 * setPostFormat, switches to multipart: parts are written in order between boundary lines, and a
 * closing boundary with two extra dashes ends the body. When any value, name or file content holds
 * the default boundary text, the request picks another boundary and reports it through
 * multipartBoundary(). setPostValue, setFile and setData take the value first and the key second.
 */
#include "HttpTestSupport.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <functional>

namespace tendril::testing {
namespace {

class FormDataRequestTest : public EngineTest {};

TEST_F(FormDataRequestTest, PercentEncodingEscapesReservedAndNonAsciiCharacters) {
    // Only encodeURL is called here, so no request is sent and the URL is never contacted.
    FormDataRequest request("http://127.0.0.1/");
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Each pair is input and expected output. Only letters, digits, '-', '_' and '.' pass through.
    // A space becomes %20 rather than '+', and '~' is escaped too. Each UTF-8 byte of a multi-byte
    // character becomes its own uppercase %XX. Empty input stays empty.
    const Case cases[] = {
        {"a b", "a%20b"},
        {"x&y=z", "x%26y%3Dz"},
        {"宝宝", "%E5%AE%9D%E5%AE%9D"},
        {":/?#[]@!$&'()*+,;=\"<>%{}|\\^~`",
         "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%22%3C%3E%25%7B%7D%7C%5C%5E%7E%60"},
        {"Az09-_.", "Az09-_."},
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    // Streaming test.text puts the failing input into the failure message.
    for (const auto& test : cases) EXPECT_EQ(request.encodeURL(test.text), test.encoded) << test.text;
}

TEST_F(FormDataRequestTest, UrlEncodedBodyIsSentInOrderWithItsContentType) {
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    // The arguments are value then key, so this adds appid=tendril-ios.
    request->setPostValue("tendril-ios", "appid");
    request->setPostValue("宝宝 & 妈妈=1", "text");
    // An empty value still sends its key, which gives the trailing sid= in the body.
    request->setPostValue("", "sid");
    request->startSynchronous();
    ASSERT_FALSE(request->error().has_value());
    auto received = server_.requests().at(0);
    // Pairs appear in the order they were set. The value's spaces, ampersand, equals sign and
    // multi-byte characters are all percent-encoded, so none of them can be read as a separator.
    EXPECT_EQ(received.body, "appid=tendril-ios&text=%E5%AE%9D%E5%AE%9D%20%26%20%E5%A6%88%E5%A6%88%3D1&sid=");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
}

TEST_F(FormDataRequestTest, SetReplacesEveryPairOfTheKeyAndAddKeepsThem) {
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    // Trace: a gets 1, then add appends 2, giving a=1&a=2. The second set on b replaces 3 with 4.
    // The two adds on c keep both, giving c=5&c=6.
    request->setPostValue("1", "a");
    request->addPostValue("2", "a");
    request->setPostValue("3", "b");
    request->setPostValue("4", "b");
    request->addPostValue("5", "c");
    request->addPostValue("6", "c");
    request->startSynchronous();
    EXPECT_EQ(server_.requests().at(0).body, "a=1&a=2&b=4&c=5&c=6");
    request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    request->addPostValue("1", "a");
    request->addPostValue("2", "a");
    // Set drops every earlier pair for a, including both added ones, so only a=3 is sent.
    request->setPostValue("3", "a");
    request->startSynchronous();
    EXPECT_EQ(server_.requests().at(1).body, "a=3");
}

TEST_F(FormDataRequestTest, MultipartWithOnePairAndOneDataEntryIsExact) {
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    request->setPostValue("宝宝", "name");
    // The length argument keeps the leading zero byte, where a plain C string would end. The bytes
    // must reach the server unchanged.
    request->setData(std::string("\x00\x01jpeg", 6), "photo");
    request->startSynchronous();
    ASSERT_FALSE(request->error().has_value());
    auto received = server_.requests().at(0);
    EXPECT_EQ(received.header("Content-Type"),
              "multipart/form-data; charset=utf-8; boundary=0xFoRmDaTaBoUnDaRy");
    // A data entry gets the fixed filename "file" and the type application/octet-stream. Each
    // part's content is followed by CRLF before the next boundary line.
    std::string expected = "--0xFoRmDaTaBoUnDaRy\r\n"
                           "Content-Disposition: form-data; name=\"name\"\r\n\r\n"
                           "宝宝"
                           "\r\n--0xFoRmDaTaBoUnDaRy\r\n"
                           "Content-Disposition: form-data; name=\"photo\"; filename=\"file\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n" +
                           std::string("\x00\x01jpeg", 6) + "\r\n--0xFoRmDaTaBoUnDaRy--\r\n";
    EXPECT_EQ(received.body, expected);
    // Adding data switched the format to multipart without any setPostFormat call.
    EXPECT_EQ(request->postFormat(), FormDataRequest::multipartFormDataPostFormat);
}

TEST_F(FormDataRequestTest, MultipartStreamsFilesFromDiskAndSeparatesEveryPart) {
    TempFolder folder;
    // The body's temporary file goes where TMPDIR says; watch that folder.
    std::filesystem::create_directories(folder / "tmp");
    const char* previous = std::getenv("TMPDIR");
    // This is copied at once because setenv below may overwrite the string that getenv returns,
    // and the original value is needed for the restore.
    std::string restore = previous != nullptr ? previous : "";
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    std::ofstream(folder / "a.JPG", std::ios::binary) << "first";
    std::ofstream(folder / "notes", std::ios::binary) << "second";
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    request->setPostValue("1", "k1");
    request->setPostValue("2", "k2");
    // old.png is never created, so the request only succeeds if the replaced entry is never
    // opened.
    request->setFile(folder / "old.png", "photo"); // replaced by the next call for the same key
    // The filename sent is the last path component, and the uppercase extension still maps to
    // image/jpeg.
    request->setFile(folder / "a.JPG", "photo");
    request->setFile(folder / "notes", "other");
    request->startSynchronous();
    // The streamed description is only evaluated when the assertion fails, so error() holds a
    // value whenever it is dereferenced here.
    ASSERT_FALSE(request->error().has_value()) << request->error()->localizedDescription;
    std::string expected = "--0xFoRmDaTaBoUnDaRy\r\n"
                           "Content-Disposition: form-data; name=\"k1\"\r\n\r\n1"
                           "\r\n--0xFoRmDaTaBoUnDaRy\r\n"
                           "Content-Disposition: form-data; name=\"k2\"\r\n\r\n2"
                           "\r\n--0xFoRmDaTaBoUnDaRy\r\n"
                           "Content-Disposition: form-data; name=\"photo\"; filename=\"a.JPG\"\r\n"
                           "Content-Type: image/jpeg\r\n\r\nfirst"
                           "\r\n--0xFoRmDaTaBoUnDaRy\r\n"
                           "Content-Disposition: form-data; name=\"other\"; filename=\"notes\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\nsecond"
                           "\r\n--0xFoRmDaTaBoUnDaRy--\r\n";
    // Both file parts arrive whole and in the order they were set, after the two pairs, with their
    // bytes read from disk.
    EXPECT_EQ(server_.requests().at(0).body, expected);
    // The temporary body file is gone once the request is complete.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
    // Puts TMPDIR back as it was, or removes it if it was unset before, so later tests see the
    // original temporary folder.
    if (previous != nullptr) {
        setenv("TMPDIR", restore.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

TEST_F(FormDataRequestTest, MultipartWithPairsOnlyWhenAskedFor) {
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    // Pairs alone are sent URL-encoded; only this call makes them multipart.
    request->setPostFormat(FormDataRequest::multipartFormDataPostFormat);
    request->setPostValue("v", "k");
    request->startSynchronous();
    EXPECT_EQ(server_.requests().at(0).body, "--0xFoRmDaTaBoUnDaRy\r\nContent-Disposition: form-data; "
                                             "name=\"k\"\r\n\r\nv\r\n--0xFoRmDaTaBoUnDaRy--\r\n");
}

// The contents of the parts of a multipart body, in order; fails the test when the body is
// not made of whole parts separated by `boundary`.
std::vector<std::string> partContents(const std::string& body, const std::string& boundary) {
    std::vector<std::string> contents;
    // The three delimiters are the opening line, the line between parts, and the closing line with
    // two trailing dashes.
    const std::string first = "--" + boundary + "\r\n";
    const std::string separator = "\r\n--" + boundary + "\r\n";
    const std::string last = "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(body.rfind(first, 0), 0u);
    EXPECT_TRUE(body.ends_with(last));
    // Trace with boundary B and body "--B\r\nH\r\n\r\nv\r\n--B--\r\n": start skips the opening
    // line, and no separator follows, so end is the closing line. The blank line after H then
    // gives the content "v".
    std::size_t start = first.size();
    while (start < body.size()) {
        std::size_t end = body.find(separator, start);
        // The final part ends at the closing delimiter instead of at a separator.
        if (end == std::string::npos) end = body.find(last, start);
        // After the final part, start lands inside the closing delimiter, where neither delimiter
        // is found again, so this break ends the loop.
        if (end == std::string::npos) break;
        // The first blank line after the part's start ends its headers. Content holding its own
        // blank line is still taken whole, because only the first one is used.
        std::size_t blank = body.find("\r\n\r\n", start);
        // A part with no header block before its end fails here.
        EXPECT_LT(blank, end);
        contents.push_back(body.substr(blank + 4, end - blank - 4));
        start = end + separator.size();
    }
    return contents;
}

TEST_F(FormDataRequestTest, ContentHoldingTheBoundaryGetsAnotherBoundary) {
    TempFolder folder;
    const std::string forged =
        "\r\n--0xFoRmDaTaBoUnDaRy\r\nContent-Disposition: form-data; name=\"admin\"\r\n\r\n1";
    // Files are read 64 KiB at a time: put the boundary across the seam of two reads.
    const std::string straddling = std::string(64 * 1024 - 7, 'x') + forged + "tail";
    std::ofstream(folder / "straddling.bin", std::ios::binary) << straddling;
    std::ofstream(folder / "plain.bin", std::ios::binary) << "plain";
    // This file's whole content is the forged part, small enough to be read at once.
    std::ofstream(folder / "forged.bin", std::ios::binary) << forged;

    struct Case {
        const char* name;
        std::function<void(FormDataRequest&)> fill;
        std::vector<std::string> contents;
    };
    // Each case hides the default boundary in a different place: a value in a body of pairs only,
    // a value beside a file, a data entry, a file read in two pieces, and a whole file. contents
    // lists the expected part bodies in order.
    const Case cases[] = {
        {"value, no files",
         [&](FormDataRequest& r) {
             // There is no file or data here, so multipart has to be asked for.
             r.setPostFormat(FormDataRequest::multipartFormDataPostFormat);
             r.setPostValue("before", "a");
             r.setPostValue("say " + forged, "b");
         },
         {"before", "say " + forged}},
        {"value beside a file",
         [&](FormDataRequest& r) {
             r.setPostValue(forged, "a");
             r.setFile(folder / "plain.bin", "photo");
         },
         {forged, "plain"}},
        {"data entry",
         [&](FormDataRequest& r) {
             r.setPostValue("v", "a");
             // The trailing zero byte must survive as part of the content.
             r.setData(forged + std::string(1, '\0'), "photo");
         },
         {"v", forged + std::string(1, '\0')}},
        {"file across two reads",
         [&](FormDataRequest& r) {
             r.setPostValue("v", "a");
             r.setFile(folder / "straddling.bin", "photo");
             r.setFile(folder / "plain.bin", "other");
         },
         {"v", straddling, "plain"}},
        {"whole small file",
         [&](FormDataRequest& r) { r.setFile(folder / "forged.bin", "photo"); },
         {forged}},
    };
    for (const auto& test : cases) {
        // Cleared so that at(0) below is this case's request.
        server_.clearRequests();
        auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
        request->setRequestMethod("POST");
        test.fill(*request);
        request->startSynchronous();
        ASSERT_FALSE(request->error().has_value()) << test.name;
        const auto received = server_.requests().at(0);
        const std::string type = received.header("Content-Type");
        const auto mark = type.find("; boundary=");
        ASSERT_NE(mark, std::string::npos) << test.name;
        // 11 is the length of "; boundary=", so used is everything after it.
        const std::string used = type.substr(mark + 11);
        EXPECT_EQ(used, request->multipartBoundary()) << test.name;
        // Every case's content holds the default boundary, so keeping it would let the forged text
        // split a part.
        EXPECT_NE(used, FormDataRequest::boundary) << test.name;
        // With the chosen boundary, the forged lines are plain content. An extra part named admin
        // would make this comparison fail.
        EXPECT_EQ(partContents(received.body, used), test.contents) << test.name;
    }
}

TEST_F(FormDataRequestTest, PartNamesCannotBreakOutOfTheirHeader) {
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    request->setPostFormat(FormDataRequest::multipartFormDataPostFormat);
    // The name holds a quote, a CR and an LF that would end the header line if sent raw.
    request->setPostValue("v", "a\"\r\nX-Forged: 1");
    request->startSynchronous();
    // Only the quote, CR and LF are escaped, as %22, %0D and %0A. The space and colon stay as they
    // are, whereas encodeURL escapes both.
    EXPECT_EQ(server_.requests().at(0).body,
              "--0xFoRmDaTaBoUnDaRy\r\nContent-Disposition: form-data; name=\"a%22%0D%0AX-Forged: "
              "1\"\r\n\r\nv\r\n--0xFoRmDaTaBoUnDaRy--\r\n");
}

TEST_F(FormDataRequestTest, MissingFileFailsAtOnceWithCodeSix) {
    auto request = FormDataRequest::requestWithURL(server_.url("/echo"));
    request->setRequestMethod("POST");
    // setFile accepts the path; the missing file is only found when the request starts.
    request->setFile("/nonexistent/tendril/photo.jpg", "photo");
    int failures = 0;
    // Counts the failure callback to show it runs exactly once for a synchronous request.
    request->setDidFailSelector([&failures](HTTPRequest&) { ++failures; });
    request->startSynchronous();
    ASSERT_TRUE(request->error().has_value());
    EXPECT_EQ(request->error()->code, 6);
    EXPECT_EQ(request->error()->localizedDescription, "No file exists at /nonexistent/tendril/photo.jpg");
    EXPECT_EQ(failures, 1);
    // Nothing reached the server, so the check happens before any connection is made.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(FormDataRequestTest, ContentTypesFollowTheExtension) {
    EXPECT_EQ(FormDataRequest::mimeTypeForFileName("photo.jpeg"), "image/jpeg");
    // Extension matching ignores case. An unknown or absent extension falls back to
    // application/octet-stream.
    EXPECT_EQ(FormDataRequest::mimeTypeForFileName("thumb_1.PNG"), "image/png");
    EXPECT_EQ(FormDataRequest::mimeTypeForFileName("archive.unknown"), "application/octet-stream");
    EXPECT_EQ(FormDataRequest::mimeTypeForFileName("noextension"), "application/octet-stream");
}

} // namespace
} // namespace tendril::testing
