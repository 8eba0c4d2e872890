/*
 * Seeds the demo data into a running service and checks, by logging in as the demo accounts, that
 * it gives each screen something to show and that seeding twice adds nothing. SetUp runs seedDemo
 * after ServiceFixture's own setup, so each test starts with the demo rows in place. login uses
 * the shared demo password, records a failure for any code other than 1, and still returns the
 * Account, with empty sid and userid if the login failed.
 */
#include "ServiceFixture.h"

#include <set>

namespace tendril::service::testing {
namespace {

class DemoSeedTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        seedDemo(context());
    }
    Account login(const std::string& username) {
        JsonValue reply = call("login", {{"username", username}, {"password", "tendril123"}});
        EXPECT_EQ(reply["code"].intValue(), 1) << username << ": " << reply["message"].textOr("");
        return {username, reply["sid"].textOr(""), reply["userid"].textOr("")};
    }
};

TEST_F(DemoSeedTest, DemoFamiliesHaveSomethingToShow) {
    // Logging in as each of the five accounts checks that all of them exist with the shared
    // password.
    for (const char* name : {"xiaomei_mama", "xiaomei_baba", "doudou_mama", "lele_baba", "tiantian_mama"})
        login(name);
    Account mama = login("xiaomei_mama");
    JsonValue wall = callAs(mama, "getphotolist", {{"pageoffset", "1"}, {"hitperpage", "20"}});
    EXPECT_GE(wall["total"].intValue(), 5);
    EXPECT_GE(wall["blessnum"].intValue(), 1);
    JsonValue first = wall["searchresult"][0];
    auto picture = client().Get(first["bigphotourl"].textOr("").substr(base().size()).c_str());
    ASSERT_TRUE(picture);
    // The first photo's big picture must decode within the 1 << 22 limit passed to decodeImage,
    // and its width must equal the photoswidth the list reported.
    auto decoded = decodeImage(picture->body, 1 << 22);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->image.width, first["photoswidth"].intValue());

    EXPECT_GE(callAs(mama, "getshowphotos", {})["total"].intValue(), 1);
    EXPECT_GE(callAs(mama, "getattenphotos", {})["total"].intValue(), 1);
    EXPECT_GE(callAs(mama, "getblesslistbyuser", {})["total"].intValue(), 1);
    EXPECT_GE(callAs(mama, "getnoticelistbyuser", {})["total"].intValue(), 1);
    EXPECT_GE(callAs(mama, "getfanslist", {})["total"].intValue(), 3);
    // Her message centre shows every kind of row: blessings on her photos, replies to hers,
    // and each notice type.
    std::set<long long> blessingKinds, noticeTypes;
    const JsonValue messages = callAs(mama, "getblesslistbyuser", {{"hitperpage", "100"}});
    for (const JsonValue& item : messages["blessresult"].items())
        blessingKinds.insert(item["type"].intValue());
    const JsonValue notices = callAs(mama, "getnoticelistbyuser", {{"hitperpage", "100"}});
    for (const JsonValue& item : notices["searchresult"].items()) noticeTypes.insert(item["type"].intValue());
    // Exactly the kinds 0 and 1, and notice types 1 to 4, must appear; a missing or extra kind
    // fails the comparison.
    EXPECT_EQ(blessingKinds, (std::set<long long>{0, 1}));
    EXPECT_EQ(noticeTypes, (std::set<long long>{1, 2, 3, 4}));
    EXPECT_EQ(callAs(mama, "getfamilyuser", {})["familyusers"].size(), 2u);
    EXPECT_FALSE(callAs(mama, "getnoticehtml", {})["noticeresult"].textOr("").empty());

    // The private family's album stays closed to the others.
    Account tiantian = login("tiantian_mama");
    // The sid belongs to one account and the userid to the other, whose album is private; the list
    // must answer album_encrypt "true".
    JsonValue closed =
        call("getphotolist", {{"sid", mama.sid}, {"userid", tiantian.userid}, {"phototype", "1"}});
    EXPECT_EQ(closed["album_encrypt"].textOr(""), "true");

    // Her phone book matches in every contact state: followed, not followed, invited, neither.
    JsonValue contacts = callAs(mama, "getphonebook", {})["phonebook"];
    std::vector<long long> states;
    for (const JsonValue& contact : contacts.items()) states.push_back(contact["status"].intValue());
    EXPECT_EQ(states, (std::vector<long long>{2, 3, 1, 0}));
    // The second contact in the list must be the account tiantian_mama.
    EXPECT_EQ(contacts[1]["username"].textOr(""), "tiantian_mama");

    // Seeding again changes nothing.
    seedDemo(context());
    // Comparing with the total read before shows the second seedDemo added no photos.
    EXPECT_EQ(callAs(mama, "getphotolist", {})["total"].intValue(), wall["total"].intValue());
}

} // namespace
} // namespace tendril::service::testing
