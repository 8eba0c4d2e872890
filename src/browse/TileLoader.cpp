/*
 * Runs each picture load as one job on the shared worker pool: the read, the decode and any
 * shaping happen there, and the single call of `done` is posted to the main run loop.
 * loadReference and loadLocalAlbumFile only build a Read and use the two-argument load, so they
 * never shape.
 */
#include "browse/TileLoader.h"

#include "browse/ImageCache.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/graphics/ImageCodec.h"

namespace tendril {

// With no Shape, the decoded picture reaches `done` as it is.
void TileLoader::load(Read read, Done done) { load(std::move(read), nullptr, std::move(done)); }

void TileLoader::load(Read read, Shape shape, Done done) {
    platform::WorkerPool::shared().submit(
        [read = std::move(read), shape = std::move(shape), done = std::move(done)]() mutable {
            platform::ImageRef picture;
            // A read that yields nothing, or bytes that fail to decode, leave `picture` null;
            // `done` still runs, with null.
            if (const auto bytes = read()) {
                if (auto decoded = platform::decodeImage(*bytes)) {
                    picture = platform::makeImage(std::move(decoded).value());
                }
            }
            // A null picture skips shaping, so a Shape is never handed null.
            if (picture && shape) {
                picture = shape(std::move(picture));
            }
            platform::RunLoop::main().post([done = std::move(done), picture = std::move(picture)]() mutable {
                done(std::move(picture));
            });
        });
}

void TileLoader::loadReference(std::string reference, Done done) {
    load([reference = std::move(reference)] { return common::getNSDataFromUrl(reference); }, std::move(done));
}

void TileLoader::loadLocalAlbumFile(std::string fileName, Done done) {
    load(
        [fileName = std::move(fileName)]() -> std::optional<platform::Bytes> {
            const auto path = common::localAlbumFilePath(fileName);
            return path ? platform::files::readFile(*path) : std::nullopt;
        },
        std::move(done));
}

} // namespace tendril
