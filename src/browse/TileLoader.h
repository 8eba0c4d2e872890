#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <optional>
#include <string>

namespace tendril {

// Background picture loads for tiles and avatars. The read (through the image cache, or
// straight from the local album for a pending photo) and the decoding run on
// WorkerPool::shared(); `done` always runs on the main run loop, with none when nothing
// came or the bytes do not decode, so views are only touched there. `done` must not
// capture a view that can go away first: capture a weak handle.
class TileLoader {
public:
    using Read = std::function<std::optional<platform::Bytes>()>;
    using Done = std::function<void(platform::ImageRef)>;
    // Turns the decoded picture into the one shown (on the worker, so the main loop never
    // scales pictures).
    using Shape = std::function<platform::ImageRef(platform::ImageRef)>;

    static void load(Read read, Done done);
    static void load(Read read, Shape shape, Done done);
    // getNSDataFromUrl of the reference.
    static void loadReference(std::string reference, Done done);
    // The local album's file of that name (a pending photo's picture).
    static void loadLocalAlbumFile(std::string fileName, Done done);
};

} // namespace tendril
