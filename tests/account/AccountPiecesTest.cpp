/*
 * Unit tests for the account helpers, each feeding fixed inputs and comparing exact outputs. They
 * cover mobile grouping, the baby profile checks and formats, the feedback byte limit, the upload
 * quality settings, contact export to JSON, the province and city dictionary, and the dialled
 * service number. The exact texts pinned here are the ones the screens show or send.
 */
#include "account/BabyProfileRules.h"
#include "account/FeedbackRules.h"
#include "account/MobileNumber.h"
#include "account/PhoneBook.h"
#include "account/StateDictionary.h"
#include "account/UploadSettings.h"
#include "account/screens/AboutViewController.h"
#include "net/CommonText.h"
#include "net/JsonParser.h"
#include "platform/device/AddressBook.h"
#include "platform/foundation/Files.h"
#include "platform/ui/TextInput.h"
#include "support/TempFolder.h"
#include "upload/UploadQuality.h"

#include <gtest/gtest.h>

using namespace tendril;

namespace {

TEST(MobileNumberTest, ElevenOrMoreCharactersAreGroupedThreeFourRest) {
    // Grouping counts characters, not digits. The 14-character "+86…" number splits after 3 and
    // after 7 characters, giving "+86-1381-2345678".
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"13812345678", "138-1234-5678"},
        {"138123456789", "138-1234-56789"},
        {"+8613812345678", "+86-1381-2345678"},
        {"1381234567", std::nullopt}, // ten characters stay as they are
        {"", std::nullopt},
    };
    for (const auto& [number, grouped] : cases) {
        // Whenever groupedMobile gives nothing, displayMobile returns the input unchanged.
        EXPECT_EQ(groupedMobile(number), grouped) << number;
        EXPECT_EQ(displayMobile(number), grouped.value_or(number)) << number;
    }
    EXPECT_EQ(cleanMobile("  138-1234-5678 "), "13812345678");
    EXPECT_EQ(bindingStatusText(0), "未绑定");
    EXPECT_EQ(bindingStatusText(1), "未验证");
    EXPECT_EQ(bindingStatusText(2), "已绑定");
    // A status outside 0 to 2 gives the same text as 0.
    EXPECT_EQ(bindingStatusText(7), "未绑定");
}

TEST(BabyProfileRulesTest, SavingChecksComeInOrderWithTheirTexts) {
    struct Case {
        std::string nickname, weight, height;
        std::optional<std::string> alert;
    };
    // The checks run in the order nickname, weight, height, so the first failing field's alert is
    // the one shown. The nickname limit is counted in bytes, with a Chinese character counting 2:
    // nine characters make 18 bytes and fail. "nan" is refused as a weight even though it parses
    // as a float.
    const Case cases[] = {
        {"a", "3.5", "50", "宝宝昵称太短"},
        {"", "", "", "宝宝昵称太短"},
        {"宝宝宝宝宝宝宝宝", "3.5", "50", std::nullopt}, // 8 Chinese characters, 16 bytes
        {"宝宝宝宝宝宝宝宝宝", "3.5", "50", "宝宝昵称最多8个汉字"},
        {"小美", "", "50", "出身体重还没填哦"},
        {"小美", "3.5kg", "50", "体重请输入数字"},
        {"小美", "nan", "50", "体重请输入数字"},
        {"小美", "3.5", "", "出身身高还没填哦"},
        {"小美", "3.5", "50 cm", "身高请输入数字"},
        {"ab", "3", "48.5", std::nullopt},
    };
    for (const auto& [nickname, weight, height, alert] : cases)
        EXPECT_EQ(checkBabyProfile(nickname, weight, height), alert)
            << nickname << " " << weight << " " << height;
}

TEST(BabyProfileRulesTest, MeasurementsShowTwoDecimalsAndAUnitThatEditingTakesOff) {
    // Only a plain number is formatted, "3.5" becoming "3.50 kg". Empty text, or text already
    // carrying its unit, gives nullopt.
    EXPECT_EQ(shownMeasurement("3.5", "kg"), "3.50 kg");
    EXPECT_EQ(shownMeasurement("50", "cm"), "50.00 cm");
    EXPECT_EQ(shownMeasurement("", "kg"), std::nullopt);
    EXPECT_EQ(shownMeasurement("3.5kg", "kg"), std::nullopt);
    // withoutUnit strips the unit only when a space comes before it, so "3.50kg" is kept whole.
    EXPECT_EQ(withoutUnit("3.50 kg", "kg"), "3.50");
    EXPECT_EQ(withoutUnit("3.50kg", "kg"), "3.50kg");
    EXPECT_EQ(twoDecimals("3.5"), "3.50");
}

TEST(BabyProfileRulesTest, BirthdaysTravelBetweenTheButtonAndTheService) {
    // A time after the date is ignored, while a date missing its day gives nullopt.
    EXPECT_EQ(birthdayTitle("2024-10-03"), "2024年10月03日");
    EXPECT_EQ(birthdayTitle("2024-10-03 08:00:00"), "2024年10月03日");
    EXPECT_EQ(birthdayTitle("2024-10"), std::nullopt);
    EXPECT_EQ(profileBirthdayForService("2024年10月03日"), "2024-10-03");
    // Text that is not a titled date goes to the service unchanged.
    EXPECT_EQ(profileBirthdayForService("今天"), "今天");
    // provinceName drops the numeric sort prefix that the dictionary keys carry.
    EXPECT_EQ(provinceName("01北京"), "北京");
}

TEST(FeedbackRulesTest, TextIsCutToTwoThousandGb18030Bytes) {
    std::string pasted;
    // 3000 two-byte characters are 6000 GB18030 bytes. The limit keeps 1000 of them, which is
    // exactly 2000 bytes as convertToInt reports here.
    for (int i = 0; i < 3000; ++i) pasted += "宝";
    std::string kept = limitFeedback(pasted);
    EXPECT_EQ(platform::characterCount(kept), 1000u);
    EXPECT_EQ(common::convertToInt(kept), 2000);
    // 1999 ASCII bytes plus a two-byte character would make 2001 bytes. The character and
    // everything after it are cut whole, never split.
    std::string mixed = std::string(1999, 'a') + "宝b";
    EXPECT_EQ(limitFeedback(mixed), std::string(1999, 'a'));
    EXPECT_EQ(limitFeedback("short"), "short");
    // The content keeps the user's text untrimmed, then appends the model and the system version
    // on lines of their own.
    EXPECT_EQ(feedbackContent(" hi ", "ThinkPad", "6.1.0"), " hi \n手机型号：ThinkPad\n系统版本：6.1.0");
}

TEST(UploadSettingsTest, StoredCodesPickTheirRowAndAnythingElseIsAutomatic) {
    // Stored codes map to rows in the order 0, 3, 2, 1. An unknown or missing code falls back to
    // row 0.
    EXPECT_EQ(qualityRow("0"), 0u);
    EXPECT_EQ(qualityRow("3"), 1u);
    EXPECT_EQ(qualityRow("2"), 2u);
    EXPECT_EQ(qualityRow("1"), 3u);
    EXPECT_EQ(qualityRow("5"), 0u);
    EXPECT_EQ(qualityRow(std::nullopt), 0u);
    // The switch shows the inverse of the stored string: "false" turns it on, while "true" or no
    // value leaves it off. encryptValueFor inverts back the same way.
    EXPECT_TRUE(albumSwitchOn("false"));
    EXPECT_FALSE(albumSwitchOn("true"));
    EXPECT_FALSE(albumSwitchOn(std::nullopt));
    EXPECT_STREQ(encryptValueFor(false), "true");
}

TEST(UploadSettingsTest, TheQualitySettingChoosesTheJpegQualityOfTheNextUpload) {
    // Code 1 gives 0.35 and code 2 gives 0.7 even on network 2, and code 3 gives 1.0 even on
    // network 0. Code 0 picks by network: 0 gives 0.35, 1 gives 0.7, 2 gives 1.0. Unknown or
    // missing codes give 1.0.
    const std::tuple<std::optional<std::string>, int, double> cases[] = {
        {"1", 2, 0.35},         {"2", 2, 0.7}, {"3", 0, 1.0}, {"9", 1, 1.0},
        {std::nullopt, 1, 1.0}, {"0", 2, 1.0}, {"0", 1, 0.7}, {"0", 0, 0.35},
    };
    for (const auto& [setting, network, quality] : cases)
        EXPECT_DOUBLE_EQ(jpegQualityForSetting(setting, network), quality)
            << setting.value_or("(none)") << network;
}

TEST(PhoneBookTest, OneObjectPerNumberWithTheDisplayNameEscaped) {
    // Each number becomes its own object under the shared name, given name first. Blank parts
    // yield an empty name, a person with no numbers adds nothing, and quotes, backslashes and
    // newlines are JSON-escaped.
    std::vector<platform::Person> people{
        {"Mei", "Wang", {"138 1234 5678", "+86-10-1234"}},
        {"", "李", {"13900000000"}},
        {"  ", "", {"100"}},
        {"Nobody", "", {}},
        {"Q\"uote\\", "", {"1\n2"}},
    };
    auto text = common::getAllContacts(people);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              R"([{"name":"Mei Wang","mobile":"138 1234 5678"},{"name":"Mei Wang","mobile":"+86-10-1234"},)"
              R"({"name":"李","mobile":"13900000000"},{"name":"","mobile":"100"},)"
              R"({"name":"Q\"uote\\","mobile":"1\n2"}])");
    JsonParser parser;
    EXPECT_EQ(parser.objectWithString(*text).size(), 5u);
    // People with no number at all give nullopt, not an empty array.
    EXPECT_EQ(common::getAllContacts(std::vector<platform::Person>{{"Nobody", "", {}}}), std::nullopt);
}

TEST(PhoneBookTest, ReadsTheAddressBookFileAndAnswersNoneWithoutNumbers) {
    tendril::testing::TempFolder folder;
    auto file = folder.path() / "Contacts.vcf";
    // A vCard with an N line and one TEL line becomes one contact, with the N fields joined as
    // given name then family name.
    ASSERT_TRUE(platform::files::writeAtomically(file, "BEGIN:VCARD\nVERSION:3.0\nN:Wang;Mei;;;\n"
                                                       "TEL:13812345678\nEND:VCARD\n"));
    EXPECT_EQ(common::getAllContacts(platform::AddressBook(file)),
              R"([{"name":"Mei Wang","mobile":"13812345678"}])");
    ASSERT_TRUE(
        platform::files::writeAtomically(file, "BEGIN:VCARD\nVERSION:3.0\nN:Wang;Mei;;;\nEND:VCARD\n"));
    EXPECT_EQ(common::getAllContacts(platform::AddressBook(file)), std::nullopt);
    // A missing file gives nullopt, just like a card without numbers.
    EXPECT_EQ(common::getAllContacts(platform::AddressBook(folder.path() / "missing.vcf")), std::nullopt);
}

TEST(StateDictionaryTest, ProvincesSortByTheirPrefixAndMatchByContainment) {
    auto dictionary = StateDictionary::fromJson(
        R"({"02上海":["上海","浦东"],"01北京":["东城","西城"],"03广东":["广州","深圳"]})");
    // States sort by their numeric prefix, not by their order in the JSON.
    ASSERT_EQ(dictionary.states(), (std::vector<std::string>{"01北京", "02上海", "03广东"}));
    // Lookups match by containment, so "广东" finds "03广东" at index 2. A failed lookup also answers
    // 0, the same as the first entry.
    EXPECT_EQ(dictionary.stateContaining("广东"), 2u);
    EXPECT_EQ(dictionary.zipContaining("03广东", "深圳"), 1u);
    EXPECT_EQ(dictionary.stateContaining("火星"), 0u);
    EXPECT_EQ(dictionary.zipContaining("01北京", "北京"), 0u);
    // JSON that is not an object gives an empty dictionary.
    EXPECT_TRUE(StateDictionary::fromJson("[1,2]").states().empty());
    // The shipped list has every province with its cities.
    auto shipped = StateDictionary::load();
    // The bundled list must hold at least 34 provinces, each with a non-empty city list.
    ASSERT_GE(shipped.states().size(), 34u);
    for (const auto& state : shipped.states()) EXPECT_FALSE(shipped.zips(state).empty()) << state;
}

TEST(AboutTest, TheServiceNumberIsDialledWithoutItsFifthCharacter) {
    // The fifth character is dropped whatever it is, so "010-1" loses its "1". A three-character
    // number is left unchanged.
    EXPECT_EQ(dialledServiceNumber("4008-123-456"), "4008123-456");
    EXPECT_EQ(dialledServiceNumber("010-1"), "010-");
    EXPECT_EQ(dialledServiceNumber("110"), "110");
}

} // namespace
