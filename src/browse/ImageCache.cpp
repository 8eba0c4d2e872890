/*
 * Turns image references into bytes from the local album, the on-disk cache or a download, in that
 * order of preference. getFilenameFromUrl derives a file name, and inFolder passes it through
 * files::safeFileName; a name that fails still allows a download but skips caching. All cache
 * writes go through storeInCache, which serialises them behind one process-wide mutex and writes
 * atomically. getImgDetailNSDataFromUrl keeps the raw download and, beside it, a downscaled JPEG
 * under a "Mid_" name.
 */
#include "browse/ImageCache.h"

#include "net/CommonText.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageDrawing.h"
#include "platform/net/UrlLoader.h"

#include <mutex>

namespace tendril::common {

namespace files = platform::files;

namespace {

// Cap on the detail copy's longer side, in pixels.
constexpr double detailSide = 320;

// Length in UTF-16 units, as the phone counts a text's characters.
std::size_t characterCount(std::string_view text) {
    // Counts lead bytes only and skips continuation bytes (10xxxxxx); a four-byte lead (0xF0 and
    // up) counts 2 because it becomes a surrogate pair. For example, "a", "€" and an emoji count 1
    // + 1 + 2 = 4.
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            count += c >= 0xF0 ? 2 : 1;
        }
    }
    return count;
}

std::optional<std::filesystem::path> inFolder(const std::filesystem::path& folder, std::string_view name) {
    const auto safe = files::safeFileName(name);
    if (!safe) {
        return std::nullopt;
    }
    return folder / *safe;
}

// An unknown or zero size counts as missing, so an empty file left behind is fetched again instead
// of being returned.
std::optional<platform::Bytes> readNonEmpty(const std::filesystem::path& path) {
    const auto size = files::fileSize(path);
    if (!size || *size == 0) {
        return std::nullopt;
    }
    return files::readFile(path);
}

// Two tiles may fetch the same picture at once; the writes go one at a time so the
// temporary file beside the target is never shared.
std::mutex& cacheWriteLock() {
    // Function-local static, so it is created once on first use; initialisation is thread-safe
    // under C++11.
    static std::mutex lock;
    return lock;
}

void storeInCache(const std::filesystem::path& path, std::string_view bytes) {
    const std::lock_guard<std::mutex> guard(cacheWriteLock());
    // When the folder cannot be made nothing is written, and a failed write is ignored; callers
    // still return the bytes they downloaded.
    if (!files::createDirectories(path.parent_path())) {
        return;
    }
    (void)files::writeAtomically(path, bytes);
}

std::optional<platform::Bytes> download(std::string_view url) {
    auto bytes = platform::downloadUrl(std::string(url));
    // An empty body is treated as a failure, so it is never cached or returned.
    if (!bytes || bytes.value().empty()) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

} // namespace

std::filesystem::path imageCacheDirectory() { return platform::AppHome::current().documents() / "cache"; }

std::filesystem::path localAlbumDirectory() { return platform::AppHome::current().documents() / "DCIM"; }

std::optional<std::string> getFilenameFromUrl(std::string_view reference) {
    if (isEmptyString(reference)) {
        return std::nullopt;
    }
    // Trace of "p/abc.jpg?t=123": last part "abc.jpg?t=123", base "abc.jpg", query "t=123", prefix
    // "123", result "123abc.jpg". A query "v2" with no "=" gives "v2abc.jpg", and a reference with
    // no "?" gives the base alone.
    const std::size_t slash = reference.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? reference : reference.substr(slash + 1);
    const std::size_t question = last.find('?');
    const std::string_view base = last.substr(0, question);
    if (question == std::string_view::npos) {
        return std::string(base);
    }
    std::string_view query = last.substr(question + 1);
    // Anything after a second "?" is dropped from the query.
    query = query.substr(0, query.find('?'));
    std::string_view prefix = query;
    if (const std::size_t equals = query.find('='); equals != std::string_view::npos) {
        prefix = query.substr(equals + 1);
        prefix = prefix.substr(0, prefix.find('='));
    }
    return std::string(prefix) + std::string(base);
}

bool isLocalReference(std::string_view reference) {
    // The first five bytes are compared exactly with "http:". A reference shorter than 6 UTF-16
    // units is never local.
    return characterCount(reference) >= 6 && reference.substr(0, 5) != "http:";
}

std::optional<std::filesystem::path> cacheFilePath(std::string_view reference) {
    const auto name = getFilenameFromUrl(reference);
    if (!name) {
        return std::nullopt;
    }
    return inFolder(imageCacheDirectory(), *name);
}

std::optional<std::filesystem::path> detailCacheFilePath(std::string_view reference) {
    const auto name = getFilenameFromUrl(reference);
    // The bare name is checked before "Mid_" is added, so a detail path exists only when the raw
    // name is itself usable.
    if (!name || !files::safeFileName(*name)) {
        return std::nullopt;
    }
    return inFolder(imageCacheDirectory(), "Mid_" + *name);
}

std::optional<std::filesystem::path> localAlbumFilePath(std::string_view fileName) {
    return inFolder(localAlbumDirectory(), fileName);
}

std::optional<platform::Bytes> getNSDataFromUrl(std::string_view reference) {
    const auto name = getFilenameFromUrl(reference);
    if (!name) {
        return std::nullopt;
    }
    // Local references are read from DCIM under the derived name, with no cache lookup and no
    // download.
    if (isLocalReference(reference)) {
        const auto path = localAlbumFilePath(*name);
        return path ? files::readFile(*path) : std::nullopt;
    }
    const auto path = inFolder(imageCacheDirectory(), *name);
    if (path) {
        if (auto cached = readNonEmpty(*path)) {
            return cached;
        }
    }
    // Reached when the cache file is missing or empty, or when the name gave no path; in that last
    // case the bytes are returned uncached.
    auto bytes = download(reference);
    if (bytes && path) {
        storeInCache(*path, *bytes);
    }
    return bytes;
}

std::optional<platform::Bytes> getImgDetailNSDataFromUrl(std::string_view reference) {
    const auto name = getFilenameFromUrl(reference);
    if (!name) {
        return std::nullopt;
    }
    if (isLocalReference(reference)) {
        const auto path = localAlbumFilePath(*name);
        return path ? files::readFile(*path) : std::nullopt;
    }
    const auto rawPath = inFolder(imageCacheDirectory(), *name);
    const auto detailPath = detailCacheFilePath(reference);
    if (detailPath) {
        if (auto cached = readNonEmpty(*detailPath)) {
            return cached;
        }
    }
    // On a detail miss the raw cache file is not read; the picture is downloaded.
    const auto bytes = download(reference);
    if (!bytes) {
        return std::nullopt;
    }
    // The raw bytes are cached before decoding, so a later getNSDataFromUrl finds them even if the
    // detail copy fails.
    if (rawPath) {
        storeInCache(*rawPath, *bytes);
    }
    auto picture = platform::decodeImage(*bytes);
    if (!picture) {
        return std::nullopt;
    }
    const double w = picture.value().width();
    const double h = picture.value().height();
    double targetWidth = w;
    double targetHeight = h;
    // Scaling keeps the aspect ratio. 640 by 480 becomes 320 by 240; 200 by 400 becomes 160 by
    // 320; 300 by 200 keeps its size but is still re-encoded.
    if (w >= detailSide || h >= detailSide) {
        if (w <= h) {
            targetWidth = w / h * detailSide;
            targetHeight = detailSide;
        } else {
            targetWidth = detailSide;
            targetHeight = h / w * detailSide;
        }
    }
    // Encoded at quality 1.0 whether or not it was scaled.
    auto jpeg = platform::encodeJpeg(platform::fillInto(picture.value(), targetWidth, targetHeight), 1.0);
    if (!jpeg) {
        return std::nullopt;
    }
    if (detailPath) {
        storeInCache(*detailPath, jpeg.value());
    }
    return std::move(jpeg).value();
}

void downloadImage(std::string_view url) {
    const auto path = cacheFilePath(url);
    if (!path) {
        return;
    }
    // A non-empty cache file means nothing to do; an empty one is downloaded over.
    if (const auto size = files::fileSize(*path); size && *size != 0) {
        return;
    }
    if (const auto bytes = download(url)) {
        storeInCache(*path, *bytes);
    }
}

void downloadImage(std::string_view url, std::optional<std::string_view> oldUrl) {
    // The old file is removed only when oldUrl is non-empty and differs from url; a failed removal
    // is ignored.
    if (oldUrl && !isEmptyString(*oldUrl) && *oldUrl != url) {
        if (const auto oldPath = cacheFilePath(*oldUrl)) {
            (void)files::removeItem(*oldPath);
        }
    }
    downloadImage(url);
}

} // namespace tendril::common
