/*
 * Stores uploaded photos, avatars and generated JPEGs as files in the service's file folder, and
 * removes them by name. Each store function checks or decodes its bytes, makes a fresh name from a
 * kind prefix and a random token, and writes through writeFile. writeFile fills a ".partial"
 * sibling file and then renames it over the final path. removePicture deletes only names that pass
 * isPictureName.
 */
#include "PictureFiles.h"

#include "Images.h"
#include "Secrets.h"

#include <fstream>

namespace tendril::service {

namespace {
// The rename happens only after the stream has closed without error, so the final name never
// points at a half-written file.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
}

std::string newName(std::string_view prefix, std::string_view extension) {
    // With prefix "p_" and extension ".png" the name is "p_", then up to 24 token characters, then
    // ".png".
    return std::string(prefix) + newToken().substr(0, 24) + std::string(extension);
}
} // namespace

bool isPictureName(std::string_view name) {
    // The minimum of five is one name character plus the four-character extension.
    if (name.size() < 5 || name.size() > 64) return false;
    std::string_view extension = name.substr(name.size() - 4);
    if (extension != ".jpg" && extension != ".png") return false;
    for (char c : name.substr(0, name.size() - 4)) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

platform::Result<StoredPhoto> storePhoto(ServiceContext& context, std::string_view bytes) {
    // The byte size is checked before decoding, so oversized uploads are never decoded; the pixel
    // limit is enforced inside decodeImage.
    if (bytes.size() > context.config.maxPhotoBytes) return platform::Error{"照片太大了"};
    auto decoded = decodeImage(bytes, context.config.maxPhotoPixels);
    if (!decoded) return platform::Error{"照片格式不正确，只支持JPEG或PNG"};
    StoredPhoto stored;
    stored.width = decoded->image.width;
    stored.height = decoded->image.height;
    stored.file = newName("p_", decoded->format == ImageFormat::Png ? ".png" : ".jpg");
    stored.thumb = newName("t_", ".jpg");
    // The upload is kept byte for byte. Only the thumbnail is re-encoded, fitted into 240 pixels
    // at JPEG quality 85.
    writeFile(context.fileFolder / stored.file, bytes);
    writeFile(context.fileFolder / stored.thumb, encodeJpeg(fitInto(decoded->image, 240), 85));
    return stored;
}

platform::Result<std::string> storeAvatar(ServiceContext& context, std::string_view bytes, int side) {
    if (bytes.size() > context.config.maxPhotoBytes) return platform::Error{"头像太大了"};
    auto decoded = decodeImage(bytes, context.config.maxPhotoPixels);
    if (!decoded) return platform::Error{"头像格式不正确，只支持JPEG或PNG"};
    std::string name = newName("a_", ".jpg");
    writeFile(context.fileFolder / name, encodeJpeg(squareCrop(decoded->image, side), 90));
    return name;
}

std::string storeGenerated(ServiceContext& context, const std::string& jpeg, std::string_view prefix) {
    std::string name = newName(prefix, ".jpg");
    writeFile(context.fileFolder / name, jpeg);
    return name;
}

void removePicture(ServiceContext& context, const std::string& name) {
    if (!isPictureName(name)) return;
    std::error_code ignored;
    // A missing file or a failed removal goes into the ignored error code instead of throwing.
    std::filesystem::remove(context.fileFolder / name, ignored);
}

} // namespace tendril::service
