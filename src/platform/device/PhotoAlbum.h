#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <filesystem>

namespace tendril::platform {

// "Save to the photo album", standing in as a folder: each saved picture becomes a new JPEG
// named by the time it was saved, never overwriting an earlier one.
//
// Where the folder is: TENDRIL_ALBUM if set, else "Tendril" in the photo library's folder,
// so saved pictures show up in the picker as they would on a phone.
class PhotoAlbum {
public:
    explicit PhotoAlbum(std::filesystem::path folder);
    static std::filesystem::path defaultFolder();
    static PhotoAlbum open() { return PhotoAlbum(defaultFolder()); }

    // Writes the picture as displayed at JPEG quality 0.9 and answers the new file.
    Result<std::filesystem::path> save(const Image& image) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace tendril::platform
