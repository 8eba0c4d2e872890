/*
 * File helpers that report failure as none or as a Result error with a message, never by throwing;
 * the std::filesystem calls use their error_code overloads. writeAtomically writes to a temporary
 * file beside the target, syncs it, sets the requested permissions and renames it over the target,
 * so readers see either the old file or the whole new one.
 */
#include "platform/foundation/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tendril::platform::files {

// A file that cannot be opened gives none. The size only reserves space, so a failed size lookup
// still reads the file.
std::optional<Bytes> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes;
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (!error) bytes.reserve(size);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

Result<void> writeAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions) {
    // Unique per write, so two threads (or processes) writing the same file never share a
    // temporary; the last rename wins whole.
    static std::atomic<unsigned long> writes{0};
    fs::path temporary = path;
    // The temporary is "<path>.tmp-<pid>-<counter>" in the target's own directory, so the final
    // rename stays on one file system.
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
    int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0) return Error{"cannot create " + temporary.string() + ": " + std::strerror(errno)};
    // The umask may have narrowed the mode; a secret file must end with exactly what was asked.
    ::fchmod(fd, static_cast<mode_t>(permissions));
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return Error{"cannot write " + path.string() + ": " + reason};
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // fsync runs before the rename so the renamed file already holds its data. The temporary is
    // removed on every failure path, so none is left behind.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Error{"cannot flush " + path.string() + ": " + reason};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Error{"cannot replace " + path.string() + ": " + reason};
    }
    return {};
}

bool exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<std::uint64_t> fileSize(const fs::path& path) {
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

std::optional<double> creationDate(const fs::path& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0) return std::nullopt;
    // Uses the birth time when the file system reports it, else the status-change time.
    const auto& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    return static_cast<double>(stamp.tv_sec) + stamp.tv_nsec / 1e9;
}

std::optional<double> modificationDate(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9;
}

Result<void> createDirectories(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return Error{"cannot create " + path.string() + ": " + error.message()};
    return {};
}

Result<void> moveItem(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return {};
    // Across file systems a rename fails; copy then remove keeps the move whole.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return Error{"cannot move " + from.string() + " to " + to.string() + ": " + error.message()};
    fs::remove(from, error);
    return {};
}

Result<void> removeItem(const fs::path& path) {
    std::error_code error;
    // remove_all deletes whole directory trees; a path that does not exist is not an error.
    fs::remove_all(path, error);
    if (error) return Error{"cannot delete " + path.string() + ": " + error.message()};
    return {};
}

// Replaces '/', '\', NUL and control bytes with '_', then caps the length. A result that is empty,
// "." or ".." gives none.
std::optional<std::string> safeFileName(std::string_view name, std::size_t maxLength) {
    std::string result;
    result.reserve(std::min(name.size(), maxLength));
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) {
            result.push_back('_');
        } else {
            result.push_back(c);
        }
    }
    if (result.size() > maxLength) {
        // Trailing continuation bytes are dropped, then a trailing lead byte: "aéb" with maxLength
        // 2 cuts to "a" plus C3, and the C3 is dropped, leaving "a".
        result.resize(maxLength);
        // Do not leave half of a UTF-8 sequence at the end.
        while (!result.empty() && (static_cast<unsigned char>(result.back()) & 0xC0) == 0x80)
            result.pop_back();
        if (!result.empty() && static_cast<unsigned char>(result.back()) >= 0xC0) result.pop_back();
    }
    if (result.empty() || result == "." || result == "..") return std::nullopt;
    return result;
}

} // namespace tendril::platform::files
