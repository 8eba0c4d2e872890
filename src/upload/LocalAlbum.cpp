/*
 * Stores taken photos in the local album directory as a JPEG at the chosen quality plus a 120 ×
 * 120 thumbnail named "thumb_" + the file name. It also builds the PhotoInfo record for such a
 * photo, filled from the login state and the draft, ready for upload.
 */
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

namespace tendril {

namespace files = platform::files;

namespace {

constexpr double thumbnailSide = 120;

// "%f" prints six decimals, so 640 becomes "640.000000".
std::string printedFloat(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

std::filesystem::path LocalAlbum::directory() { return common::localAlbumDirectory(); }

// Names look like "IMG_<uuid>.JPG", and the matching thumbnail is "thumb_IMG_<uuid>.JPG".
std::string LocalAlbum::newPhotoFileName() { return "IMG_" + common::createUUID() + ".JPG"; }

std::string LocalAlbum::thumbnailName(std::string_view fileName) { return "thumb_" + std::string(fileName); }

platform::Result<void> LocalAlbum::writePhoto(std::string_view fileName, const platform::Image& picture,
                                              double quality) {
    const auto safeName = files::safeFileName(fileName);
    // Only a name that safeFileName leaves unchanged is accepted; anything it alters or rejects
    // fails here, before any directory or file is touched.
    if (!safeName || *safeName != fileName) {
        return platform::Error{"not a plain file name: " + std::string(fileName)};
    }
    if (auto made = files::createDirectories(directory()); !made) {
        return made;
    }
    // Both pictures are encoded before anything is written, so an encoding failure leaves no file
    // behind.
    auto full = platform::encodeJpeg(picture, quality);
    if (!full) {
        return full.error();
    }
    auto thumbnail = platform::encodeJpeg(platform::fillInto(picture, thumbnailSide, thumbnailSide), 1.0);
    if (!thumbnail) {
        return thumbnail.error();
    }
    // Written whole or not at all, so a photo interrupted here never shows half a picture.
    if (auto written = files::writeAtomically(directory() / *safeName, full.value()); !written) {
        return written;
    }
    // The full picture is written first; if the thumbnail write fails, the photo stays without its
    // thumbnail and the error is returned.
    return files::writeAtomically(directory() / thumbnailName(*safeName), thumbnail.value());
}

std::string trimmedDescription(std::string_view desc) {
    return common::trimmed(desc, common::TrimSet::SpacesAndTabs);
}

PhotoInfo pendingPhotoInfo(std::string_view fileName, const PhotoDraft& draft, std::string_view flag) {
    LoginState login;
    PhotoInfo info;
    info.babyid = login.babyid();
    info.userid = login.userid();
    info.username = login.username();
    info.userphotourl = login.photo();
    // The local file name serves as both the photo id and the photo name.
    info.photo_id = std::string(fileName);
    info.photo_name = std::string(fileName);
    info.small_photo_name = LocalAlbum::thumbnailName(fileName);
    info.desc = trimmedDescription(draft.desc);
    info.shootplace = draft.shootplace;
    info.shoottime = draft.shoottime;
    // Constructed in place: assigning a literal to the optional text trips GCC 12's
    // -Wrestrict false alarm at -O3.
    info.viewnum.emplace("0");
    info.likenum.emplace("0");
    info.blessnum.emplace("0");
    info.size_width = printedFloat(draft.width);
    info.size_height = printedFloat(draft.height);
    // The record's update time is the moment it is built.
    info.updatedate = platform::DateFormatter("yyyy-MM-dd HH:mm:ss").format(platform::Date::now());
    info.source.emplace("1");
    info.uploadflg = std::string(flag);
    return info;
}

} // namespace tendril
