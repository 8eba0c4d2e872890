/*
 * Checks how phone contacts become the JSON phone book: the text builder on given people, and the
 * shared scanner reading, once and on the worker pool, a vCard file named by TENDRIL_CONTACTS.
 */
#include "shared/PhoneContacts.h"

#include "platform/foundation/WorkerPool.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tendril {
namespace {

using platform::Person;

TEST(PhoneBookTextTest, OneObjectPerNumberWithTheDisplayName) {
    const std::vector<Person> people = {
        {"小", "明", {"138 0013 8000", "+86-10-1234"}},
        {"", "王", {"13900000000"}},
        {"Ann", "", {}},
        {"Q\"uote", "back\\slash", {"1\n2"}},
    };
    // Each number gets its own object, and the name joins first and last with a space or uses
    // whichever is set. People without numbers are left out; quotes, backslashes and newlines are
    // escaped.
    EXPECT_EQ(common::getAllContacts(people),
              R"([{"name":"小 明","mobile":"138 0013 8000"},{"name":"小 明","mobile":"+86-10-1234"},)"
              R"({"name":"王","mobile":"13900000000"},{"name":"Q\"uote back\\slash","mobile":"1\n2"}])");
    // No number at all yields no phone book rather than an empty list.
    EXPECT_EQ(common::getAllContacts(std::vector<Person>{{"Ann", "Lee", {}}}), std::nullopt);
    EXPECT_EQ(common::getAllContacts(std::vector<Person>{}), std::nullopt);
}

TEST(PhoneContactsTest, TheScanRunsOnceOffTheMainThread) {
    testing::TempFolder folder;
    const auto book = folder.path() / "Contacts.vcf";
    std::FILE* file = std::fopen(book.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // A card cut off by the next one is left out and reported; the cards around it are read.
    std::fputs("BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nTEL:555-1234\nEND:VCARD\n"
               "BEGIN:VCARD\nFN:Cut Off\nTEL:777\n"
               "BEGIN:VCARD\nFN:No Number\nEND:VCARD\n"
               "BEGIN:VCARD\nFN:Bo\nTEL:888\nEND:VCARD\n",
               file);
    std::fclose(file);
    setenv("TENDRIL_CONTACTS", book.c_str(), 1);

    PhoneContacts& contacts = PhoneContacts::shared();
    contacts.scanOnce();
    // The scan runs on the worker pool, so the test waits for the pool to go idle before reading
    // the result.
    platform::WorkerPool::shared().waitIdle();
    ASSERT_TRUE(contacts.hasScanned());
    const std::string expected = R"([{"name":"Ann Lee","mobile":"555-1234"},{"name":"Bo","mobile":"888"}])";
    EXPECT_EQ(contacts.phoneBook(), expected);
    EXPECT_EQ(contacts.report().skippedCards, 1u);
    EXPECT_EQ(contacts.report().firstProblemLine, 6u);

    // Later appearances do not read the book again.
    std::remove(book.c_str());
    contacts.scanOnce();
    platform::WorkerPool::shared().waitIdle();
    EXPECT_EQ(contacts.phoneBook(), expected);
    unsetenv("TENDRIL_CONTACTS");
}

} // namespace
} // namespace tendril
