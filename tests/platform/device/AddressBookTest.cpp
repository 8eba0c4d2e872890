#include "platform/device/AddressBook.h"

#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

struct Expected {
    std::string first, last;
    std::vector<std::string> phones;
};

void expectPeople(const std::vector<Person>& people, const std::vector<Expected>& expected,
                  const char* label) {
    ASSERT_EQ(people.size(), expected.size()) << label;
    for (std::size_t i = 0; i < people.size(); ++i) {
        EXPECT_EQ(people[i].firstName, expected[i].first) << label << " #" << i;
        EXPECT_EQ(people[i].lastName, expected[i].last) << label << " #" << i;
        EXPECT_EQ(people[i].phoneNumbers, expected[i].phones) << label << " #" << i;
    }
}

TEST(VCard, ReadsPeopleNamesAndNumbersInStoredOrder) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<Expected> people;
    };
    const Case cases[] = {
        {"plain 3.0 with CRLF",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Wang;Xiaoming;;;\r\nFN:Xiaoming Wang\r\nTEL;TYPE=CELL:138 0013 "
         "8000\r\n"
         "TEL;TYPE=HOME:+86-571-8888\r\nEND:VCARD\r\n",
         {{"Xiaoming", "Wang", {"138 0013 8000", "+86-571-8888"}}}},
        {"two cards, grouped and URI numbers",
         "BEGIN:VCARD\nVERSION:4.0\nN:李;娜\nitem1.TEL;type=pref:13900000001\nEND:VCARD\n"
         "BEGIN:VCARD\nVERSION:4.0\nN:;Bob\nTEL;VALUE=uri:tel:+1-555-0100\nEND:VCARD\n",
         {{"娜", "李", {"13900000001"}}, {"Bob", "", {"+1-555-0100"}}}},
        {"folded line and escapes",
         "BEGIN:VCARD\nN:O\\;Brien;Ann\n e\nTEL:1\nEND:VCARD\n",
         {{"Anne", "O;Brien", {"1"}}}},
        {"quoted-printable 2.1 with a soft break",
         "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0;=E4=B8=\n=89\nTEL;"
         "CELL:"
         "186\nEND:VCARD\n",
         {{"三", "张", {"186"}}}},
        {"formatted name only", "BEGIN:VCARD\nFN:Grandma\nTEL:2\nEND:VCARD\n", {{"Grandma", "", {"2"}}}},
        {"card without END and text outside cards", "TEL:9\nBEGIN:VCARD\nN:A;B\nTEL:3\n", {}},
        {"person without numbers", "BEGIN:VCARD\nN:Solo;Han\nEND:VCARD\n", {{"Han", "Solo", {}}}},
    };
    for (const auto& c : cases) expectPeople(parseVCards(c.text), c.people, c.label);
}

TEST(AddressBook, MissingFileIsAnEmptyBookAndTheFileIsReadEachTime) {
    tendril::testing::TempFolder folder;
    AddressBook book(folder / "Contacts.vcf");
    auto empty = book.people();
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().empty());

    ASSERT_TRUE(files::writeAtomically(folder / "Contacts.vcf", "BEGIN:VCARD\nN:Li;Lei\nTEL:1\nEND:VCARD\n"));
    auto people = book.people();
    ASSERT_TRUE(people.ok());
    ASSERT_EQ(people.value().size(), 1u);
    EXPECT_EQ(people.value()[0].firstName, "Lei");
}

} // namespace
