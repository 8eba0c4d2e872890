/*
 * Maps the project's orientation numbering to and from EXIF orientation values through one table.
 * It also pulls the orientation and DateTime tags from a JPEG's main image directory with libexif.
 */
#include "platform/graphics/Exif.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include <libexif/exif-data.h>

namespace tendril::platform {

namespace {

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Indexed by our numbering: Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored,
// RightMirrored. A portrait camera picture is stored turned (EXIF 6) and displays as Right.
constexpr std::array<int, 8> exifValues = {1, 3, 8, 6, 2, 4, 5, 7};

std::optional<std::string> asciiValue(ExifEntry* entry) {
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(entry->data);
    // strnlen stops at entry->size, so text without a terminating NUL is not read past its buffer.
    // A trailing NUL is dropped.
    const std::size_t length = strnlen(text, entry->size);
    return std::string(text, length);
}

} // namespace

std::optional<ImageOrientation> orientationFromExif(int value) {
    // This is a linear search of the table. EXIF 6 sits at index 3 and gives Right, while values
    // such as 0 or 9 give none.
    for (std::size_t i = 0; i < exifValues.size(); ++i) {
        if (exifValues[i] == value) {
            return static_cast<ImageOrientation>(i);
        }
    }
    return std::nullopt;
}

int exifFromOrientation(ImageOrientation orientation) {
    // The enumerator is used directly as the index, so only the eight declared values are valid.
    return exifValues[static_cast<std::size_t>(orientation)];
}

ExifInfo readExif(std::string_view jpegBytes) {
    ExifInfo info;
    // libexif takes the length as unsigned int, so longer inputs give an empty ExifInfo instead of
    // being truncated.
    if (jpegBytes.empty() || jpegBytes.size() > std::numeric_limits<unsigned int>::max()) {
        return info;
    }
    const std::unique_ptr<ExifData, ExifDataDeleter> data(
        exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpegBytes.data()),
                                static_cast<unsigned int>(jpegBytes.size())));
    if (!data) {
        return info;
    }
    ExifContent* main = data->ifd[EXIF_IFD_0];
    // The format, count and size checks make exif_get_short read two bytes that really hold a
    // SHORT. It reads them in the block's own byte order.
    if (ExifEntry* entry = exif_content_get_entry(main, EXIF_TAG_ORIENTATION);
        entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
        entry->size >= 2) {
        info.orientation =
            orientationFromExif(exif_get_short(entry->data, exif_data_get_byte_order(data.get())));
    }
    info.dateTime = asciiValue(exif_content_get_entry(main, EXIF_TAG_DATE_TIME));
    return info;
}

} // namespace tendril::platform
