#include "platform/device/AddressBook.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"

#include <cstdlib>

namespace tendril::platform {
namespace {
// A contacts export of a few thousand people is well under this; anything larger is not a
// vCard we should hold in memory.
constexpr std::uint64_t maxFileSize = 32 * 1024 * 1024;
} // namespace

AddressBook::AddressBook(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path AddressBook::defaultFile() {
    if (const char* path = std::getenv("TENDRIL_CONTACTS"); path != nullptr && *path != '\0') return path;
    return AppHome::current().root() / "Contacts.vcf";
}

Result<std::vector<Person>> AddressBook::people() const {
    auto contents = read();
    if (!contents) return contents.error();
    return std::move(contents).value().people;
}

Result<AddressBook::Contents> AddressBook::read() const {
    if (!files::exists(file_)) return Contents{};
    auto size = files::fileSize(file_);
    if (size && *size > maxFileSize) return Error{"address book too large: " + file_.string()};
    auto text = files::readFile(file_);
    if (!text) return Error{"cannot read the address book " + file_.string()};
    Contents contents;
    contents.people = parseVCards(*text, &contents.report);
    return contents;
}

} // namespace tendril::platform
