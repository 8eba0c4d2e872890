#pragma once

#include "model/PhotoInfo.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tendril {

// The local album ("Documents/DCIM"): a photo being published, or pending after a failed
// upload, is kept there as "IMG_<UUID>.JPG" with its thumbnail "thumb_<name>". A pending
// photo keeps its name until it is uploaded; its record's photo_id is that name.
class LocalAlbum {
public:
    static std::filesystem::path directory();
    static std::string newPhotoFileName();
    static std::string thumbnailName(std::string_view fileName);

    // The full picture as JPEG at `quality` and its thumbnail (the picture filling
    // 120 × 120, JPEG at 1.0), after creating the album folder. A write that fails is
    // reported; the caller removes whatever part of the pair was written.
    static platform::Result<void> writePhoto(std::string_view fileName, const platform::Image& picture,
                                             double quality);
};

// What the describe screen hands to a publish.
struct PhotoDraft {
    std::string desc;
    std::string shootplace;
    std::string shoottime;
    double width = 0; // the picture's size in points
    double height = 0;
};

// The description as published: spaces and tabs (Unicode space separators included)
// trimmed from both ends, line breaks kept.
std::string trimmedDescription(std::string_view desc);

// The record of a pending photo (`uploadflg` = flag, "0" for pending), account fields
// from user defaults ("babyid", "userid", "username", "photo"), updated now.
PhotoInfo pendingPhotoInfo(std::string_view fileName, const PhotoDraft& draft, std::string_view flag);

} // namespace tendril
