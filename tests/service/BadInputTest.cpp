// Input that once hung, corrupted or overloaded the service: each is refused with a clear
// message or handled within bounds.
#include "Replies.h"
#include "ServiceFixture.h"
#include "TextRules.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace tendril::service::testing {
namespace {

// The one message every endpoint here gives for text that is not UTF-8, whether the bad bytes sit
// in a value or in a field name.
const char* const notUtf8Message = "提交的文字含有无法识别的字符，请使用UTF-8编码";
// Valid characters sit on both sides of the bad bytes, so a check that looked only at the start or
// end of a text would let it through.
const std::string invalidUtf8 = "宝宝\xC3\x28\xFF好";

class BadInputTest : public ServiceFixture {};

// Suggestions must be whole characters and names the service would accept.
void expectUsableSuggestions(const JsonValue& reply) {
    // ASSERT_FALSE on an empty recommendation returns from this helper only; the calling test goes
    // on.
    std::string recommend = reply["recommend"].textOr("");
    ASSERT_FALSE(recommend.empty());
    std::size_t start = 0;
    int names = 0;
    // Looping while start <= size lets a trailing comma produce a final empty name, which
    // isValidUserName then rejects; for a,b the loop checks a, then b, breaks at the missing comma
    // and leaves names at 2.
    while (start <= recommend.size()) {
        std::size_t comma = recommend.find(',', start);
        std::string name =
            recommend.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        EXPECT_TRUE(isValidUserName(name)) << name;
        ++names;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Exactly two suggestions, the same count AccountTest splits at its comma.
    EXPECT_EQ(names, 2) << recommend;
}

TEST_F(BadInputTest, NameSuggestionsCutAtWholeCharacters) {
    // 7 Chinese characters, 14 bytes: a valid name.
    ASSERT_EQ(
        call("register",
             {{"username", "宝宝妈妈宝宝妈"}, {"password", "secret99"}, {"email", "m@example.com"}})["code"]
            .intValue(),
        1);
    JsonValue taken = call("checkusername", {{"username", "宝宝妈妈宝宝妈"}});
    EXPECT_EQ(taken["code"].intValue(), 0);
    expectUsableSuggestions(taken);
    // Nine Chinese characters are over the limit, so any suggestion built from them must be
    // shortened to whole characters and still pass isValidUserName.
    JsonValue tooLong = call("checkusername", {{"username", "宝宝妈妈宝宝妈妈宝"}});
    EXPECT_EQ(tooLong["code"].intValue(), 0);
    expectUsableSuggestions(tooLong);
    // Control characters, a one-letter name and a name of four-byte emoji must each be refused yet
    // still yield two usable suggestions.
    for (const std::string& odd : {std::string("\t\x01\x02"), std::string("a"), std::string("😀😀😀😀😀😀😀")}) {
        JsonValue reply = call("checkusername", {{"username", odd}});
        EXPECT_EQ(reply["code"].intValue(), 0);
        expectUsableSuggestions(reply);
    }
    // A name that is not UTF-8 gets the encoding message; its suggestions are not checked.
    JsonValue broken = call("checkusername", {{"username", "宝宝妈妈" + invalidUtf8}});
    EXPECT_EQ(broken["code"].intValue(), 0);
    EXPECT_EQ(broken["message"].textOr(""), notUtf8Message);
}

TEST_F(BadInputTest, ANewQqUserWithALongNicknameIsAnswered) {
    // qqIdentity yields a token and openid that loginbyqq accepts; an empty openid means none was
    // made.
    auto [token, openid] = qqIdentity("longname", "十个汉字的昵称真的很长");
    ASSERT_FALSE(openid.empty());
    JsonValue reply = call("loginbyqq", {{"openid", openid},
                                         {"accessToken", token},
                                         {"qqnickname", "十个汉字的昵称真的很长"},
                                         {"avatar", ""}});
    // An unknown identity answers qqNotBoundCode; the long nickname tried next as a user name must
    // be refused yet still get usable suggestions.
    EXPECT_EQ(reply["code"].intValue(), qqNotBoundCode);
    // The registration screen then checks the nickname as a user name.
    JsonValue check = call("checkusername", {{"username", "十个汉字的昵称真的很长"}});
    EXPECT_EQ(check["code"].intValue(), 0);
    expectUsableSuggestions(check);
}

// Every stored text is served back inside JSON; a byte that is not UTF-8 would make the
// whole list unreadable, so it never gets in.
TEST_F(BadInputTest, TextsThatAreNotUtf8AreRefused) {
    Account owner = registerAccount("owner_01");
    Account visitor = registerAccount("visitor1");
    std::string photoid = publish(owner);
    // One valid blessing first, so there is a blessid to reply to and the list checked at the end
    // has exactly one entry.
    JsonValue blessed = callAs(visitor, "bless", {{"photoid", photoid}, {"blessdesc", "好"}});
    ASSERT_EQ(blessed["code"].intValue(), 1);
    std::string blessid = blessed["blessid"].textOr("");
    struct Case {
        std::string endpoint;
        Fields fields;
    } cases[] = {
        {"bless", {{"photoid", photoid}, {"blessdesc", invalidUtf8}}},
        {"revertbless",
         {{"photoid", photoid},
          {"blessid", blessid},
          {"replyuid", visitor.userid},
          {"replyblessdesc", invalidUtf8}}},
        {"updatephoto", {{"photoid", photoid}, {"desc", invalidUtf8}}},
        {"feedback", {{"authorUid", visitor.userid}, {"content", invalidUtf8}}},
        {"updatebabyinfo", {{"nickname", invalidUtf8}}},
        {"bless", {{"photoid", photoid}, {invalidUtf8, "名字也不行"}, {"blessdesc", "好"}}},
    };
    // updatephoto goes as the owner because it edits the owner's photo, every other call as the
    // visitor; the last case puts the bad bytes in a field name, so names are checked as well as
    // values.
    for (const Case& c : cases) {
        JsonValue reply = callAs(c.endpoint == "updatephoto" ? owner : visitor, c.endpoint, c.fields);
        EXPECT_EQ(reply["code"].intValue(), 0) << c.endpoint;
        EXPECT_EQ(reply["message"].textOr(""), notUtf8Message) << c.endpoint;
    }
    // this-> is needed because the local variable named upload is already in scope inside its own
    // initializer and hides the fixture's member.
    JsonValue upload = this->upload(owner, "lssuephoto", {{"desc", invalidUtf8}, {"shoottime", "2012-05-01"}},
                                    "photo", smallJpeg());
    EXPECT_EQ(upload["message"].textOr(""), notUtf8Message);

    // The totals stay at the one blessing and the one published photo: none of the refused calls
    // stored anything.
    JsonValue list = callAs(owner, "getblesslistbyphoto", {{"photoid", photoid}, {"pageoffset", "1"}});
    EXPECT_EQ(list["total"].intValue(), 1);
    EXPECT_EQ(callAs(owner, "getphotolist", {{"pageoffset", "1"}})["total"].intValue(), 1);
}

// The app sends URL-encoded forms: a long blessing and a big phone book must pass, and a
// refusal must still be the envelope the app can show.
TEST_F(BadInputTest, FormsHaveRoomForEveryCallAndRefuseWithAMessage) {
    Account owner = registerAccount("owner_01");
    std::string photoid = publish(owner);
    std::string longBlessing;
    while (longBlessing.size() + 3 <= 3900) longBlessing += "福";
    // The loop adds the three-byte 福 while the text stays within 3900 bytes, ending at 1300
    // characters and exactly 3900 bytes, which must be accepted.
    JsonValue blessed = callAs(owner, "bless", {{"photoid", photoid}, {"blessdesc", longBlessing}});
    EXPECT_EQ(blessed["code"].intValue(), 1) << blessed["message"].textOr("");

    std::string book = "[";
    // 5000 contacts go as one JSON text in a single form field, and the call must still succeed.
    for (int i = 0; i < 5000; ++i) {
        if (i) book += ",";
        book += R"({"name":"联系人)" + std::to_string(i) + R"(","mobile":"+86 138 0013 )" +
                std::to_string(1000 + i) + "\"}";
    }
    book += "]";
    JsonValue uploaded = callAs(owner, "uploadphonebook", {{"phonebook", book}});
    EXPECT_EQ(uploaded["code"].intValue(), 1) << uploaded["message"].textOr("");

    // ASSERT_TRUE here returns from the lambda only, so a missing result skips that case's checks;
    // a refusal must be status 413 and still a JSON envelope with code 0 and the too-large
    // message.
    auto refusedWithEnvelope = [&](const httplib::Result& result, const std::string& what) {
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 413) << what;
        JsonValue reply = parse(result->body);
        EXPECT_EQ(reply["code"].intValue(), 0) << what;
        EXPECT_EQ(reply["message"].textOr(""), "提交的内容太大了") << what;
    };
    httplib::Client other("127.0.0.1", port());
    // Built by hand on a separate client so one field can exceed maxFieldBytes by a single byte.
    httplib::Params field{{"appid", context().config.appid},
                          {"token", context().config.token},
                          {"sid", owner.sid},
                          {"userid", owner.userid},
                          {"photoid", photoid},
                          {"blessdesc", std::string(context().config.maxFieldBytes + 1, 'a')}};
    refusedWithEnvelope(other.Post("/api/bless", field), "one field over its limit");
    // A raw body one byte over maxFormBytes, not even form syntax, sent with the form content
    // type.
    std::string form(context().config.maxFormBytes + 1, 'a');
    refusedWithEnvelope(other.Post("/api/bless", form, "application/x-www-form-urlencoded"), "a whole form");
    // A multipart text part is held to the same field limit as a plain form field.
    httplib::MultipartFormDataItems parts{
        {"appid", context().config.appid, "", ""},
        {"desc", std::string(context().config.maxFieldBytes + 1, 'a'), "", ""}};
    refusedWithEnvelope(other.Post("/api/lssuephoto", parts), "a multipart text part");
    // The refused calls changed nothing, and the service goes on answering.
    EXPECT_EQ(callAs(owner, "getblesslistbyphoto", {{"photoid", photoid}})["total"].intValue(), 1);
}

TEST_F(BadInputTest, BirthMeasurementsArePlainNumbers) {
    Account alice = registerAccount("alice_01");
    // Each is refused with the weight message: spellings of not-a-number and infinity, exponent
    // and hex notation, a sign, two points, a lone point, a comma as decimal mark, and 1001.
    for (const char* bad : {"nan", "NaN", "inf", "-inf", "1e3", "0x10", "-1", "1.2.3", ".", "3,5", "1001"}) {
        JsonValue reply = callAs(alice, "updatebabyinfo", {{"birthweight", bad}});
        EXPECT_EQ(reply["code"].intValue(), 0) << bad;
        EXPECT_EQ(reply["message"].textOr(""), "体重请输入数字") << bad;
    }
    // Accepted: a plain decimal, one with a trailing unit, one with surrounding spaces, and zero.
    for (const char* good : {"3.5", "3.50kg", " 3 ", "0"})
        EXPECT_EQ(callAs(alice, "updatebabyinfo", {{"birthweight", good}})["code"].intValue(), 1) << good;
}

TEST_F(BadInputTest, RepliesReachOnlyPeopleInTheBlessingsThread) {
    Account owner = registerAccount("owner_01");
    Account author = registerAccount("author01");
    Account replier = registerAccount("replier1");
    Account outsider = registerAccount("outsider");
    std::string photoid = publish(owner);
    std::string blessid =
        callAs(author, "bless", {{"photoid", photoid}, {"blessdesc", "好可爱"}})["blessid"].textOr("");
    // Sends one reply in the blessing's thread from one account to another.
    auto reply = [&](const Account& from, const Account& to) {
        return callAs(from, "revertbless",
                      {{"photoid", photoid},
                       {"blessid", blessid},
                       {"replyuid", to.userid},
                       {"replyblessdesc", "谢谢"}});
    };
    // Each line depends on those before: the addressee must already have written in the thread
    // while the sender need not, so owner can reach replier only after replier has replied to
    // author.
    EXPECT_EQ(reply(owner, outsider)["code"].intValue(), 0) << "outsider is in no thread";
    EXPECT_EQ(reply(replier, owner)["code"].intValue(), 0) << "the owner did not write in this thread yet";
    EXPECT_EQ(reply(replier, author)["code"].intValue(), 1);
    EXPECT_EQ(reply(owner, replier)["code"].intValue(), 1) << "a reply to a reply is addressed to its writer";
    // The refused reply left the outsider nothing, and replier's single entry is owner's reply.
    EXPECT_EQ(callAs(outsider, "getblesslistbyuser", {{"pageoffset", "1"}})["total"].intValue(), 0);
    EXPECT_EQ(callAs(replier, "getblesslistbyuser", {{"pageoffset", "1"}})["total"].intValue(), 1);
}

// A progressive JPEG whose last scan is repeated `extraScans` times: each copy makes the
// decoder walk the picture again.
std::string progressiveJpeg(int side, int extraScans) {
    // Compresses a side-by-side RGB picture into memory with libjpeg, then grows the file by
    // copying its last scan.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and sets size during compression; the bytes are copied out before
    // the buffer is released with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(side);
    info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Simple progression splits the picture into a series of scans, so there is a last scan to
    // copy.
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(side) * 3);
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(i * 7 + info.next_scanline);
        unsigned char* rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    // rfind finds the last start-of-scan marker; the scan runs from it to just before the two-byte
    // end-of-image marker, and the copies go in front of that marker so the file still ends
    // correctly. With extraScans 0 nothing is inserted.
    std::size_t lastScan = bytes.rfind("\xFF\xDA");
    std::string scan = bytes.substr(lastScan, bytes.size() - 2 - lastScan);
    std::string repeated;
    for (int i = 0; i < extraScans; ++i) repeated += scan;
    bytes.insert(bytes.size() - 2, repeated);
    return bytes;
}

TEST_F(BadInputTest, PictureDecodingIsBoundedBeforeItStarts) {
    Account owner = registerAccount("owner_01");
    EXPECT_EQ(upload(owner, "lssuephoto", {}, "photo", progressiveJpeg(64, 0))["code"].intValue(), 1)
        << "an ordinary progressive JPEG";
    // A 256-pixel picture carrying 2000 repeated scans is refused with the format message rather
    // than decoded at length.
    JsonValue manyScans = upload(owner, "lssuephoto", {}, "photo", progressiveJpeg(256, 2000));
    EXPECT_EQ(manyScans["code"].intValue(), 0);
    EXPECT_EQ(manyScans["message"].textOr(""), "照片格式不正确，只支持JPEG或PNG");

    // A small file that declares a picture far beyond the pixel limit.
    std::string huge = smallJpeg(16, 16);
    // In the frame header the two-byte marker and two-byte length are followed by a precision
    // byte, so offsets 5 and 7 from the marker are height and width; both get the same two bytes
    // while the file stays small.
    std::size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    for (std::size_t i : {frame + 5, frame + 7}) {
        huge[i] = static_cast<char>(0xEA);
        huge[i + 1] = static_cast<char>(0x60);
    }
    EXPECT_EQ(upload(owner, "lssuephoto", {}, "photo", huge)["code"].intValue(), 0);
    // Only the ordinary progressive picture was stored.
    EXPECT_EQ(callAs(owner, "getphotolist", {{"pageoffset", "1"}})["total"].intValue(), 1);
}

} // namespace
} // namespace tendril::service::testing
