#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Exif.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

// One picture in the library.
struct PhotoAsset {
    std::string referenceURL;   // hands the picture back later, see PhotoLibrary::pick
    std::filesystem::path path; // where it lies
    Date modified;              // the file's modification time
};

// What the picker hands to a screen: the picture (orientation flag from EXIF, pixels as
// stored), its EXIF metadata when it has some, and the reference from which the asset
// date can be looked up.
struct PickedPicture {
    ImageRef image;
    ImageRef editedImage; // the square crop when editing was allowed, else null
    ExifInfo metadata;
    std::string referenceURL;
};

// The phone's photo library, standing in as a folder of pictures (JPEG and PNG, searched
// three folders deep, newest first). References are "assets-library://asset?path=" plus
// the picture's path inside the folder, percent-encoded; a reference that leads outside
// the folder (by "..", an absolute path or a link) is refused.
//
// Where the folder is: TENDRIL_PICTURES if set, else ~/Pictures. Any thread may use a
// PhotoLibrary; it keeps no state but the folder.
class PhotoLibrary {
public:
    explicit PhotoLibrary(std::filesystem::path folder);
    static std::filesystem::path defaultFolder();
    static PhotoLibrary open() { return PhotoLibrary(defaultFolder()); }

    const std::filesystem::path& folder() const { return folder_; }

    std::vector<PhotoAsset> assets() const;

    Result<PickedPicture> pick(std::string_view referenceURL) const;

    // The shooting time from EXIF when the picture has one, else the file's modification
    // time; none for a reference that does not lead to a picture of the library.
    std::optional<Date> assetDate(std::string_view referenceURL) const;

    // A square thumbnail filled to `pixels` on each side, for the picker's grid.
    Result<ImageRef> thumbnail(std::string_view referenceURL, int pixels) const;

    std::string referenceFor(const std::filesystem::path& pictureInFolder) const;
    std::optional<std::filesystem::path> resolve(std::string_view referenceURL) const;

private:
    std::filesystem::path folder_;
};

// "Allow editing": the centred square of the picture as displayed (orientation applied).
Image squareCrop(const Image& image);

} // namespace tendril::platform
