#include "upload/LocalAlbum.h"

#include "browse/ImageCache.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageDrawing.h"

#include <cstdio>
#include <fstream>

namespace tendril {

namespace files = platform::files;

namespace {

constexpr double thumbnailSide = 120;

platform::Result<void> writePlain(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return platform::Error{"cannot write " + path.string()};
    }
    return {};
}

// Length of a space separator or tab at `at`, or 0.
std::size_t blankAt(std::string_view text, std::size_t at) {
    static constexpr std::string_view blanks[] = {" ",      "\t",     "\u00A0", "\u1680", "\u2000", "\u2001",
                                                  "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
                                                  "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};
    for (std::string_view blank : blanks) {
        if (text.substr(at, blank.size()) == blank) {
            return blank.size();
        }
    }
    return 0;
}

std::string printedFloat(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

std::filesystem::path LocalAlbum::directory() { return common::localAlbumDirectory(); }

std::string LocalAlbum::newPhotoFileName() { return "IMG_" + common::createUUID() + ".JPG"; }

std::string LocalAlbum::thumbnailName(std::string_view fileName) { return "thumb_" + std::string(fileName); }

platform::Result<void> LocalAlbum::writePhoto(std::string_view fileName, const platform::Image& picture,
                                              double quality) {
    const auto safeName = files::safeFileName(fileName);
    if (!safeName || *safeName != fileName) {
        return platform::Error{"not a plain file name: " + std::string(fileName)};
    }
    if (auto made = files::createDirectories(directory()); !made) {
        return made;
    }
    auto full = platform::encodeJpeg(picture, quality);
    if (!full) {
        return full.error();
    }
    auto thumbnail = platform::encodeJpeg(platform::fillInto(picture, thumbnailSide, thumbnailSide), 1.0);
    if (!thumbnail) {
        return thumbnail.error();
    }
    if (auto written = writePlain(directory() / *safeName, full.value()); !written) {
        return written;
    }
    return writePlain(directory() / thumbnailName(*safeName), thumbnail.value());
}

std::string trimmedDescription(std::string_view desc) {
    std::size_t start = 0;
    while (start < desc.size()) {
        const std::size_t blank = blankAt(desc, start);
        if (blank == 0) {
            break;
        }
        start += blank;
    }
    std::size_t end = desc.size();
    while (end > start) {
        std::size_t found = 0;
        // Blanks are at most 3 bytes long in UTF-8.
        for (std::size_t length = 1; length <= 3 && length <= end - start; ++length) {
            if (blankAt(desc, end - length) == length) {
                found = length;
                break;
            }
        }
        if (found == 0) {
            break;
        }
        end -= found;
    }
    return std::string(desc.substr(start, end - start));
}

PhotoInfo pendingPhotoInfo(std::string_view fileName, const PhotoDraft& draft, std::string_view flag) {
    LoginState login;
    PhotoInfo info;
    info.babyid = login.babyid();
    info.userid = login.userid();
    info.username = login.username();
    info.userphotourl = login.photo();
    info.photo_id = std::string(fileName);
    info.photo_name = std::string(fileName);
    info.small_photo_name = LocalAlbum::thumbnailName(fileName);
    info.desc = trimmedDescription(draft.desc);
    info.shootplace = draft.shootplace;
    info.shoottime = draft.shoottime;
    // Whole strings, not literals: GCC 12 at -O3 reports a false -Wrestrict overlap when a
    // literal is assigned into an optional string.
    info.viewnum = std::string("0");
    info.likenum = std::string("0");
    info.blessnum = std::string("0");
    info.size_width = printedFloat(draft.width);
    info.size_height = printedFloat(draft.height);
    info.updatedate = platform::DateFormatter("yyyy-MM-dd HH:mm:ss").format(platform::Date::now());
    info.source = std::string("1");
    info.uploadflg = std::string(flag);
    return info;
}

} // namespace tendril
