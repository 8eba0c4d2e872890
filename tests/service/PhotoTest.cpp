/*
 * Drives the photo calls end to end: uploads through the library's multipart helper and a
 * hand-built body, which byte streams count as pictures, paging and order of a user's list, and
 * detail, view count, edit and delete with owner checks. It also covers private albums seen by
 * family and strangers, and the followed and featured feeds. Each test registers fresh accounts
 * through the fixture and reads replies by their code field, 1 for accepted and 0 for refused,
 * plus the fields and files a client would use.
 */
#include "ServiceFixture.h"

#include <png.h>

namespace tendril::service::testing {
namespace {

// Adds an in-memory PNG encoder for the format cases and a helper that turns an absolute picture
// URL into a path for the fixture's client.
class PhotoTest : public ServiceFixture {
protected:
    // Uses libpng's simplified API twice: the first call, with a null buffer, only reports the
    // size needed, and the second writes into a string of that size. Every channel is 90, so a
    // 30×20 image starts from 1800 bytes of RGB.
    static std::string smallPng(int width, int height) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGB;
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3, 90);
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::string bytes(size, '\0');
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
        // Trims to the size the second call actually wrote.
        bytes.resize(size);
        return bytes;
    }
    // Assumes the URL starts with base(), so base() + "/files/a.jpg" becomes "/files/a.jpg". A
    // shorter URL makes substr throw.
    std::string path(const std::string& url) { return url.substr(base().size()); }
};

TEST_F(PhotoTest, UploadStoresPictureThumbnailAndSizes) {
    Account alice = registerAccount("alice_01");
    JsonValue reply =
        upload(alice, "lssuephoto", {{"shoottime", "2012-05-01 10:00:00"}, {"desc", " 第一张 "}}, "photo",
               smallJpeg(640, 480));
    ASSERT_EQ(reply["code"].intValue(), 1) << reply["message"].textOr("");
    for (const char* key : {"photoid", "bigphotourl", "smallphotourl"})
        EXPECT_FALSE(reply[key].textOr("").empty()) << key;

    // The big picture must come back as a JPEG with a max-age cache header and an ETag to
    // revalidate with.
    auto big = client().Get(path(reply["bigphotourl"].textOr("")).c_str());
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 200);
    EXPECT_EQ(big->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_NE(big->get_header_value("Cache-Control").find("max-age"), std::string::npos);
    std::string etag = big->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // Sending the ETag back as If-None-Match must give 304 instead of the picture again.
    auto again = client().Get(path(reply["bigphotourl"].textOr("")).c_str(), {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);

    auto thumb = client().Get(path(reply["smallphotourl"].textOr("")).c_str());
    ASSERT_TRUE(thumb);
    auto decoded = decodeImage(thumb->body, 1 << 20);
    ASSERT_TRUE(decoded);
    // The thumbnail keeps the 4:3 shape of the 640×480 upload at 240×180.
    EXPECT_EQ(decoded->image.width, 240);
    EXPECT_EQ(decoded->image.height, 180);

    JsonValue item =
        callAs(alice, "getphotolist", {{"pageoffset", "1"}, {"hitperpage", "20"}})["searchresult"][0];
    EXPECT_EQ(item["photoswidth"].intValue(), 640);
    EXPECT_EQ(item["photosheight"].intValue(), 480);
    // The description was sent with a space on each side and comes back trimmed.
    EXPECT_EQ(item["desc"].textOr(""), "第一张");
    EXPECT_EQ(item["shootdatefull"].textOr(""), "2012-05-01 10:00:00");
    EXPECT_EQ(item["diffdate"].textOr(""), "4个月");
    for (const char* key :
         {"userid", "username", "userphotourl", "photoid", "bigphotourl", "smallphotourl", "shootplace",
          "viewnum", "likenum", "blessnum", "updatedate", "source", "createdate"})
        EXPECT_TRUE(item.contains(key)) << key;
}

// The client writes its multipart body by hand with a fixed boundary and the field order
// of its dictionary; the service reads fields by name only.
TEST_F(PhotoTest, AcceptsTheClientsHandMadeMultipartBody) {
    Account alice = registerAccount("alice_01");
    const std::string boundary = "------------0x0x0x0x0x0x0x0x";
    std::string body;
    // Appends one plain text part. The parts below come in a mixed order, with credentials after
    // the photo, so only lookup by name can find them.
    auto text = [&](const std::string& name, const std::string& value) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    };
    text("desc", "描述");
    text("userid", alice.userid);
    body += "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"image.jpg\"\r\nContent-Type: "
            "image/jpeg\r\n\r\n" +
            smallJpeg(100, 80) + "\r\n";
    text("token", context().config.token);
    // An empty value still forms a part with an empty body.
    text("shootplace", "");
    text("sid", alice.sid);
    text("appid", context().config.appid);
    text("shoottime", "2012-05-01 10:00:00");
    body += "--" + boundary + "--\r\n";
    auto result =
        client().Post("/api/lssuephoto", body, ("multipart/form-data; boundary=" + boundary).c_str());
    ASSERT_TRUE(result);
    JsonValue reply = parse(result->body);
    ASSERT_EQ(reply["code"].intValue(), 1) << reply["message"].textOr("");
    JsonValue item = callAs(alice, "getphotolist", {})["searchresult"][0];
    EXPECT_EQ(item["desc"].textOr(""), "描述");
    // Width 100 read back shows the photo part in the middle of the body was found and decoded.
    EXPECT_EQ(item["photoswidth"].intValue(), 100);
}

TEST_F(PhotoTest, OnlyPicturesThatDecodeAreAccepted) {
    Account alice = registerAccount("alice_01");
    std::string jpeg = smallJpeg(64, 64);
    // Stray bytes before a marker, as some cameras write, only make libjpeg warn.
    std::string stray = jpeg;
    // Puts two NUL bytes just before the first occurrence of the searched marker. If the marker
    // were absent, find would return npos and insert would throw.
    stray.insert(stray.find("\xFF\xDB"), std::string("\0\0", 2));
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"jpeg", jpeg, true},
        {"jpeg with stray bytes", stray, true},
        {"png", smallPng(30, 20), true},
        {"text", "hello, this is not a picture", false},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), false},
        {"png signature only", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage", false},
    };
    for (const Case& c : cases) {
        JsonValue reply =
            upload(alice, "lssuephoto", {{"shoottime", "2012-05-01 10:00:00"}}, "photo", c.bytes);
        // Acceptance is compared as a boolean, so any code other than 1 counts as refused.
        EXPECT_EQ(reply["code"].intValue() == 1, c.accepted) << c.name << ": " << reply["message"].textOr("");
    }
    // An upload whose part has an empty name and no bytes is refused too.
    EXPECT_EQ(upload(alice, "lssuephoto", {{"shoottime", "2012-05-01"}}, "", "")["code"].intValue(), 0);
    // Only the three decodable cases were stored: the plain jpeg, the jpeg with stray bytes and
    // the png.
    EXPECT_EQ(callAs(alice, "getphotolist", {})["total"].intValue(), 3);
}

TEST_F(PhotoTest, ListsArePagedNewestShotFirst) {
    Account alice = registerAccount("alice_01");
    // Twenty-three photos shot on consecutive March days, published oldest first, so order by shot
    // date differs from the reverse of publish order only if the service sorts by upload.
    for (int day = 1; day <= 23; ++day) {
        char shot[32];
        std::snprintf(shot, sizeof shot, "2012-03-%02d 09:00:00", day);
        publish(alice, shot);
    }
    JsonValue first = callAs(alice, "getphotolist", {{"pageoffset", "1"}, {"hitperpage", "20"}});
    EXPECT_EQ(first["total"].intValue(), 23);
    EXPECT_EQ(first["pageoffset"].intValue(), 1);
    ASSERT_EQ(first["searchresult"].size(), 20u);
    // Newest shot first: page 1 holds days 23 down to 4, and page 2 the remaining three, ending
    // with day 1.
    EXPECT_EQ(first["searchresult"][0]["shootdatefull"].textOr(""), "2012-03-23 09:00:00");
    JsonValue second = callAs(alice, "getphotolist", {{"pageoffset", "2"}, {"hitperpage", "20"}});
    EXPECT_EQ(second["pageoffset"].intValue(), 2);
    ASSERT_EQ(second["searchresult"].size(), 3u);
    EXPECT_EQ(second["searchresult"][2]["shootdatefull"].textOr(""), "2012-03-01 09:00:00");
}

TEST_F(PhotoTest, DetailViewsEditAndDelete) {
    Account alice = registerAccount("alice_01");
    Account bob = registerAccount("bob_0001");
    std::string photoid = publish(alice);

    // bob is not the owner, yet the detail of a public photo is readable with his session.
    JsonValue detail = call("getphotodetail", {{"sid", bob.sid}, {"photoid", photoid}})["photodetail"];
    for (const char* key :
         {"photoid",       "avatar",     "shootdatefull", "shootdate", "shootplace", "desc",     "blessnum",
          "smallphotourl", "photourl",   "updatedate",    "likenum",   "viewnum",    "source",   "photowidth",
          "photoheight",   "createdate", "userid",        "username",  "babyname",   "diffdate", "diffdate2"})
        EXPECT_TRUE(detail.contains(key)) << key;
    EXPECT_EQ(detail["userid"].textOr(""), alice.userid);

    // Every viewphoto call adds one view whoever looks, the owner included: 1 after bob, 2 after
    // alice.
    EXPECT_EQ(callAs(bob, "viewphoto", {{"photoid", photoid}})["viewnum"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "viewphoto", {{"photoid", photoid}})["viewnum"].intValue(), 2);

    // A non-owner's edit is refused with code 0 and leaves the photo as it was.
    EXPECT_EQ(callAs(bob, "updatephoto", {{"photoid", photoid}, {"desc", "x"}})["code"].intValue(), 0);
    JsonValue edited = callAs(alice, "updatephoto",
                              {{"photoid", photoid},
                               {"shoottime", "2012-06-01 08:00:00"},
                               {"shootplace", "公园"},
                               {"desc", "新的描述"}});
    ASSERT_EQ(edited["code"].intValue(), 1);
    detail = call("getphotodetail", {{"sid", alice.sid}, {"photoid", photoid}})["photodetail"];
    EXPECT_EQ(detail["desc"].textOr(""), "新的描述");
    EXPECT_EQ(detail["shootplace"].textOr(""), "公园");
    EXPECT_EQ(detail["shootdatefull"].textOr(""), "2012-06-01 08:00:00");

    EXPECT_EQ(callAs(bob, "deletephoto", {{"photoid", photoid}})["code"].intValue(), 0);
    // The file path is taken before deleting, since the detail call fails afterwards.
    std::string file = path(detail["photourl"].textOr(""));
    EXPECT_EQ(callAs(alice, "deletephoto", {{"photoid", photoid}})["code"].intValue(), 1);
    EXPECT_EQ(callAs(alice, "getphotolist", {})["total"].intValue(), 0);
    // Deleting also removes the stored file, so its path now gives 404.
    EXPECT_EQ(client().Get(file.c_str())->status, 404);
    EXPECT_EQ(call("getphotodetail", {{"sid", alice.sid}, {"photoid", photoid}})["code"].intValue(), 0);
}

TEST_F(PhotoTest, PrivateAlbumsShowOnlyToOwnerAndFamily) {
    Account alice = registerAccount("alice_01");
    Account relative = registerAccount("relative1");
    Account stranger = registerAccount("stranger1");
    std::string photoid = publish(alice);
    // Links relative1, registered above, as alice's family by its username and password.
    ASSERT_EQ(callAs(alice, "addfamilyuser", {{"username", "relative1"}, {"password", "secret99"}})["code"]
                  .intValue(),
              1);
    ASSERT_EQ(callAs(alice, "encryalbum", {{"encrypt", "true"}})["code"].intValue(), 1);

    Fields wall{{"userid", alice.userid}, {"phototype", "1"}, {"pageoffset", "1"}, {"hitperpage", "20"}};
    auto wallOf = [&](const Account& viewer) {
        Fields fields = wall;
        // The viewer's sid is put in front of the shared wall fields.
        fields.insert(fields.begin(), {"sid", viewer.sid});
        return call("getphotolist", fields);
    };
    JsonValue hidden = wallOf(stranger);
    EXPECT_EQ(hidden["code"].intValue(), 1);
    EXPECT_EQ(hidden["album_encrypt"].textOr(""), "true");
    // A stranger's call still succeeds with code 1, but gets an empty page flagged album_encrypt
    // "true".
    EXPECT_EQ(hidden["searchresult"].size(), 0u);
    // For family the album reads as not encrypted, and the photo is listed.
    EXPECT_EQ(wallOf(relative)["album_encrypt"].textOr(""), "false");
    EXPECT_EQ(wallOf(relative)["total"].intValue(), 1);
    EXPECT_EQ(wallOf(alice)["total"].intValue(), 1);
    // A stranger can neither open the photo's detail nor bless it while the album is private.
    EXPECT_EQ(call("getphotodetail", {{"sid", stranger.sid}, {"photoid", photoid}})["code"].intValue(), 0);
    EXPECT_EQ(callAs(stranger, "bless", {{"photoid", photoid}, {"blessdesc", "hi"}})["code"].intValue(), 0);

    JsonValue login = call("login", {{"username", "alice_01"}, {"password", "secret99"}});
    // Login reports the album setting as the text "true".
    EXPECT_EQ(login["albumEncryption"].textOr(""), "true");
    ASSERT_EQ(callAs(alice, "encryalbum", {{"encrypt", "false"}})["code"].intValue(), 1);
    // Turning encryption off shows the photo to the stranger again.
    EXPECT_EQ(wallOf(stranger)["total"].intValue(), 1);
}

TEST_F(PhotoTest, FeedsShowFollowedAndFeaturedPhotos) {
    Account alice = registerAccount("alice_01");
    Account bob = registerAccount("bob_0001");
    Account carol = registerAccount("carol_01");
    std::string photoid = publish(alice);
    publish(carol);

    // Before bob follows anyone his followed feed is empty, although two photos exist.
    EXPECT_EQ(callAs(bob, "getattenphotos", {{"pageoffset", "1"}, {"hitperpage", "20"}})["total"].intValue(),
              0);
    ASSERT_EQ(
        callAs(bob, "attentionuser", {{"attentUid", alice.userid}, {"operate", "1"}})["code"].intValue(), 1);
    JsonValue feed = callAs(bob, "getattenphotos", {{"pageoffset", "1"}, {"hitperpage", "20"}});
    // After bob follows alice the feed holds only her photo, not carol's.
    EXPECT_EQ(feed["total"].intValue(), 1);
    EXPECT_EQ(feed["searchresult"][0]["photoid"].textOr(""), photoid);
    for (const char* key : {"diffdate", "diffdate2", "babyname", "shootdate", "userphotourl"})
        EXPECT_TRUE(feed["searchresult"][0].contains(key)) << key;

    // Three likes put the photo on the show feed and tell its owner.
    EXPECT_EQ(callAs(bob, "getshowphotos", {})["total"].intValue(), 0);
    // alice likes her own photo as the third like, and all three likes must be accepted.
    for (const Account* liker : {&bob, &carol, &alice})
        ASSERT_EQ(callAs(*liker, "like", {{"photoid", photoid}})["code"].intValue(), 1);
    JsonValue show = callAs(bob, "getshowphotos", {{"pageoffset", "1"}, {"hitperpage", "20"}});
    ASSERT_EQ(show["total"].intValue(), 1);
    EXPECT_EQ(show["searchresult"][0]["photoid"].textOr(""), photoid);
    JsonValue notices = callAs(alice, "getnoticelistbyuser", {{"pageoffset", "1"}, {"hitperpage", "10"}});
    // The owner's newest notice is of type 4 and names the liked photo.
    EXPECT_EQ(notices["searchresult"][0]["type"].intValue(), 4);
    EXPECT_EQ(notices["searchresult"][0]["photoid"].textOr(""), photoid);
}

} // namespace
} // namespace tendril::service::testing
