/*
 * Saves a picture into the album folder without overwriting anything. save creates the folder,
 * encodes the JPEG once, and then tries names IMG_<time>.jpg, IMG_<time>_1.jpg and so on. It
 * claims each name with an exclusive create before writing the data atomically over the claimed
 * file, and answers the path that was written.
 */
#include "platform/device/PhotoAlbum.h"

#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace tendril::platform {

PhotoAlbum::PhotoAlbum(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path PhotoAlbum::defaultFolder() {
    if (const char* path = std::getenv("TENDRIL_ALBUM"); path != nullptr && *path != '\0') return path;
    return PhotoLibrary::defaultFolder() / "Tendril";
}

Result<std::filesystem::path> PhotoAlbum::save(const Image& image) const {
    if (auto made = files::createDirectories(folder_); !made) return made.error();
    auto jpeg = encodeJpeg(image, 0.9);
    if (!jpeg) return jpeg.error();
    // The timestamp has one-second resolution, so saves within the same second are told apart only
    // by the numeric suffix.
    std::string stem = "IMG_" + DateFormatter("yyyyMMdd_HHmmss").format(Date::now());
    // There are 1000 names per second: the bare stem, then _1 through _999.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Appended piece by piece: GCC 12's -Wrestrict misreads `"_" + std::to_string(n)` at -O3.
        std::string name = stem;
        if (attempt != 0) {
            name += '_';
            name += std::to_string(attempt);
        }
        name += ".jpg";
        auto path = folder_ / name;
        // Claim the name first (O_EXCL), so two saves in one second never share a file.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // If the name is already taken, the next suffix is tried; any other open failure ends
            // the save.
            if (errno == EEXIST) continue;
            return Error{"cannot save into the photo album " + folder_.string()};
        }
        ::close(fd);
        // On a failed write, the empty claimed file is removed so it leaves no placeholder behind.
        // The removal's own result is ignored because the write error is what gets reported.
        if (auto written = files::writeAtomically(path, jpeg.value()); !written) {
            auto removed = files::removeItem(path);
            (void)removed;
            return written.error();
        }
        return path;
    }
    return Error{"the photo album has no free name left for " + stem};
}

} // namespace tendril::platform
