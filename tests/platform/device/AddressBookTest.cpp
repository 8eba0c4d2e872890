/*
 * Exercises parseVCards and AddressBook. parseVCards turns vCard text into Person records with a
 * first name, a last name and phone numbers in stored order. It can also fill a VCardReport with
 * counts of skipped, repaired and stray input and the first problem line. AddressBook re-reads its
 * file on each people() call, so a book made before its file exists sees the file once it is
 * written.
 */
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
    // Stopping at a size mismatch keeps the per-person checks from indexing past either vector.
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
    // N holds last;first, so the two names swap places, and FN alone supplies the first name when
    // N is absent. TYPE and VALUE parameters, group prefixes such as item1. and a tel: prefix are
    // dropped from numbers. A line starting with a space joins the previous one ("Ann" + "e"), \;
    // is a literal semicolon, and a quoted-printable soft break joins its halves. A card without
    // END yields no person, and a TEL outside any card is ignored.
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

TEST(VCard, ABrokenCardIsReportedAndTheRestIsStillRead) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<Expected> people;
        std::size_t skipped, repaired, stray, firstLine;
    };
    // firstProblemLine counts from 1 and is 0 when nothing went wrong. A card cut short by another
    // BEGIN or by the end of input is skipped. A bad line or non-UTF-8 text inside a card is
    // repaired and counted. Lines outside cards, an unmatched END among them, are stray.
    const Case cases[] = {
        {"well formed", "BEGIN:VCARD\nN:A;B\nTEL:1\nEND:VCARD\n\n", {{"B", "A", {"1"}}}, 0, 0, 0, 0},
        {"a card cut off by the next",
         "BEGIN:VCARD\nN:Cut;Off\nTEL:7\nBEGIN:VCARD\nN:Next;Ok\nTEL:8\nEND:VCARD\n",
         {{"Ok", "Next", {"8"}}},
         1,
         0,
         0,
         1},
        {"a broken line inside a card",
         "BEGIN:VCARD\nN:A;B\ngarbage here\nTEL:1\nEND:VCARD\n",
         {{"B", "A", {"1"}}},
         0,
         1,
         0,
         3},
        {"stray text and an END without BEGIN",
         "junk\nEND:VCARD\nBEGIN:VCARD\nFN:Z\nTEL:2\nEND:VCARD\n",
         {{"Z", "", {"2"}}},
         0,
         0,
         2,
         1},
        {"a name that is not UTF-8",
         "BEGIN:VCARD\nN:W\xff\xfeng;Li\nTEL:3\nEND:VCARD\n",
         {{"Li", "W\xEF\xBF\xBD\xEF\xBF\xBDng", {"3"}}},
         0,
         1,
         0,
         2},
        {"a truncated file",
         "BEGIN:VCARD\nN:A;B\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nN:C;D\nTEL:2\n",
         {{"B", "A", {"1"}}},
         1,
         0,
         0,
         5},
    };
    for (const auto& c : cases) {
        VCardReport report;
        expectPeople(parseVCards(c.text, &report), c.people, c.label);
        EXPECT_EQ(report.skippedCards, c.skipped) << c.label;
        EXPECT_EQ(report.repairedCards, c.repaired) << c.label;
        EXPECT_EQ(report.strayLines, c.stray) << c.label;
        EXPECT_EQ(report.firstProblemLine, c.firstLine) << c.label;
    }
    // A name in the charset the card names (as phones export Chinese names) is not broken.
    VCardReport report;
    expectPeople(
        parseVCards("BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=GB2312;ENCODING=QUOTED-PRINTABLE:=D5=C5;=C8=FD\n"
                    "TEL:4\nEND:VCARD\n",
                    &report),
        {{"三", "张", {"4"}}}, "GB2312");
    // Bytes valid in the charset the card declares are converted rather than counted as a repair,
    // so problems() stays 0.
    EXPECT_EQ(report.problems(), 0u);
}

TEST(AddressBook, MissingFileIsAnEmptyBookAndTheFileIsReadEachTime) {
    tendril::testing::TempFolder folder;
    AddressBook book(folder / "Contacts.vcf");
    auto empty = book.people();
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().empty());

    // The same book object now reads the newly written file.
    ASSERT_TRUE(files::writeAtomically(folder / "Contacts.vcf", "BEGIN:VCARD\nN:Li;Lei\nTEL:1\nEND:VCARD\n"));
    auto people = book.people();
    ASSERT_TRUE(people.ok());
    ASSERT_EQ(people.value().size(), 1u);
    EXPECT_EQ(people.value()[0].firstName, "Lei");
}

} // namespace
