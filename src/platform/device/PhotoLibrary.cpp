/*
 * Maps the pictures folder to references and back. assets walks the folder up to three levels
 * deep, collects JPEG and PNG files and sorts them newest first. referenceFor percent-encodes a
 * picture's path relative to the folder; resolve reverses that and refuses anything that lands
 * outside the folder or is not a picture file. pick, assetDate and thumbnail all go through
 * resolve, and they read files only below the size cap.
 */
#include "platform/device/PhotoLibrary.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageDrawing.h"

#include <algorithm>
#include <cstdlib>

namespace tendril::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view referencePrefix = "assets-library://asset?path=";
constexpr int maxDepth = 3;
constexpr std::size_t maxAssets = 10000;
// A camera JPEG is a few megabytes; a file far past this is not a photo to decode on a tap.
constexpr std::uint64_t maxPictureBytes = 64 * 1024 * 1024;

// The extension is lowercased first, so ".JPG" and ".Png" match too.
bool isPicture(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

// Letters, digits, '/', '-', '_', '.' and '~' stay as they are, and every other byte becomes %XX
// in uppercase hex. "a b.jpg" becomes "a%20b.jpg", and each byte of a multi-byte UTF-8 character
// is encoded on its own.
std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // A '%' needs two more characters: "%4" at the end of the text fails, while "%41" decodes
        // to 'A'. Either case of hex digit is accepted, and '+' is kept as it is.
        if (i + 2 >= text.size()) return std::nullopt;
        auto digit = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int high = digit(text[i + 1]), low = digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::optional<Bytes> readPicture(const fs::path& path) {
    auto size = files::fileSize(path);
    // The size is checked before reading, so an oversized file is never loaded, and a file whose
    // size cannot be read is refused as well.
    if (!size || *size > maxPictureBytes) return std::nullopt;
    return files::readFile(path);
}

} // namespace

PhotoLibrary::PhotoLibrary(fs::path folder) : folder_(std::move(folder)) {}

fs::path PhotoLibrary::defaultFolder() {
    if (const char* path = std::getenv("TENDRIL_PICTURES"); path != nullptr && *path != '\0') return path;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the folder is /tmp/Pictures.
    return fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / "Pictures";
}

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::vector<PhotoAsset> found;
    std::error_code error;
    // The error_code form means a missing or unreadable folder ends the walk with an empty list
    // instead of throwing. Subfolders that deny permission are skipped.
    fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, error);
    // The walk stops at 10000 files before sorting, so in a larger folder the files kept are the
    // first ones visited, not the newest.
    for (; !error && it != fs::recursive_directory_iterator() && found.size() < maxAssets;
         it.increment(error)) {
        // Folders met at depth 2 are listed but not entered, so files in the folder itself and at
        // most two folder levels below it are seen.
        if (it.depth() >= maxDepth - 1) it.disable_recursion_pending();
        std::error_code kind;
        if (!it->is_regular_file(kind) || !isPicture(it->path())) continue;
        auto modified = files::modificationDate(it->path());
        // A file whose modification time cannot be read gets time 0, so it sorts last.
        found.push_back(PhotoAsset{referenceFor(it->path()), it->path(), Date{modified.value_or(0)}});
    }
    std::stable_sort(found.begin(), found.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
        // Newest first, with equal times ordered by path so the order is the same on every run.
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    return found;
}

// The picture must lie inside folder_; the relative path uses '/' separators before encoding.
std::string PhotoLibrary::referenceFor(const fs::path& pictureInFolder) const {
    return std::string(referencePrefix) +
           percentEncode(pictureInFolder.lexically_relative(folder_).generic_string());
}

std::optional<fs::path> PhotoLibrary::resolve(std::string_view referenceURL) const {
    if (referenceURL.substr(0, referencePrefix.size()) != referencePrefix) return std::nullopt;
    auto relative = percentDecode(referenceURL.substr(referencePrefix.size()));
    // An empty path is refused, and so is an embedded NUL, which would cut the path short at the
    // system call.
    if (!relative || relative->empty() || relative->find('\0') != std::string::npos) return std::nullopt;
    fs::path inside(*relative);
    if (inside.is_absolute()) return std::nullopt;
    // Any ".." part is refused lexically, before the filesystem is asked anything.
    for (const auto& part : inside)
        if (part == "..") return std::nullopt;
    // A link inside the folder may still point elsewhere: compare the real locations.
    std::error_code error;
    // weakly_canonical resolves links for the parts that exist. Canonicalising both sides keeps
    // the comparison right when the folder itself is reached through a link.
    fs::path root = fs::weakly_canonical(folder_, error);
    if (error) return std::nullopt;
    fs::path target = fs::weakly_canonical(folder_ / inside, error);
    if (error) return std::nullopt;
    auto rel = target.lexically_relative(root);
    // An empty relative path or one starting with ".." means the target is not inside root. The
    // folder itself gives "." and is then refused because it is not a regular file.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (!fs::is_regular_file(target, error) || !isPicture(target)) return std::nullopt;
    return target;
}

Result<PickedPicture> PhotoLibrary::pick(std::string_view referenceURL) const {
    auto path = resolve(referenceURL);
    if (!path) return Error{"no such picture in the photo library"};
    // The size is checked here so the caller gets pictureTooLargeMessage and can recognise it; a
    // failure in readPicture would only say "cannot read".
    if (auto size = files::fileSize(*path); size && *size > maxPictureBytes)
        return Error{std::string(pictureTooLargeMessage)};
    auto bytes = readPicture(*path);
    if (!bytes) return Error{"cannot read " + path->string()};
    auto image = decodeImage(*bytes);
    if (!image) return image.error();
    PickedPicture picked;
    picked.image = std::make_shared<const Image>(std::move(image).value());
    // EXIF is read only from JPEG data, so a PNG keeps the default metadata.
    if (sniffImageFormat(*bytes) == ImageFormat::Jpeg) picked.metadata = readExif(*bytes);
    picked.referenceURL = std::string(referenceURL);
    return picked;
}

std::optional<Date> PhotoLibrary::assetDate(std::string_view referenceURL) const {
    auto path = resolve(referenceURL);
    if (!path) return std::nullopt;
    // The shot time is used only from a JPEG whose EXIF DateTime parses in the colon-separated
    // EXIF format. Otherwise the file's modification time is used.
    if (auto bytes = readPicture(*path); bytes && sniffImageFormat(*bytes) == ImageFormat::Jpeg) {
        auto exif = readExif(*bytes);
        if (exif.dateTime) {
            if (auto shot = DateFormatter("yyyy:MM:dd HH:mm:ss").parse(*exif.dateTime)) return shot;
        }
    }
    auto modified = files::modificationDate(*path);
    if (!modified) return std::nullopt;
    return Date{*modified};
}

Result<ImageRef> PhotoLibrary::thumbnail(std::string_view referenceURL, int pixels) const {
    auto picked = pick(referenceURL);
    if (!picked) return picked.error();
    // The full picture is decoded and checked through pick and then filled into a square of
    // `pixels` on each side.
    return makeImage(fillInto(*picked.value().image, pixels, pixels));
}

Image squareCrop(const Image& image) {
    // fillInto works in points of a scale-1 picture; crop pixel for pixel, keep the scale.
    Image upright = orientedUp(image).withScale(1.0f);
    // The side is the shorter pixel dimension: a 4000x3000 picture gives a 3000x3000 square.
    double side = std::min(upright.pixelWidth(), upright.pixelHeight());
    return fillInto(upright, side, side).withScale(image.scale());
}

} // namespace tendril::platform
