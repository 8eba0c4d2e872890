#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tendril::platform::files {

namespace fs = std::filesystem;

// Every helper reports failure as a value; none throws.

std::optional<Bytes> readFile(const fs::path& path);
// Writes to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so a crash leaves either the old file or the new one, never half of one.
Result<void> writeAtomically(const fs::path& path, std::string_view bytes,
                             fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read | fs::perms::others_read);

bool exists(const fs::path& path);
std::optional<std::uint64_t> fileSize(const fs::path& path);
// Creation (birth) time where the file system records it, else the last status change.
std::optional<double> creationDate(const fs::path& path);
std::optional<double> modificationDate(const fs::path& path);
Result<void> createDirectories(const fs::path& path);
Result<void> moveItem(const fs::path& from, const fs::path& to);
Result<void> removeItem(const fs::path& path);

// Reduces an outside name (a URL's last part, a reference from a reply) to one plain file
// name: no separators, no NUL, not "." or "..", at most `maxLength` bytes. Answers none
// when nothing usable is left.
std::optional<std::string> safeFileName(std::string_view name, std::size_t maxLength = 200);

} // namespace tendril::platform::files
