/*
 * Checks that tile pictures load off the main thread and that every callback runs on the main run
 * loop. A failed load still calls back, with no picture. loadReference goes through the disk image
 * cache. loadLocalAlbumFile decodes a file from the local album.
 */
#include "browse/TileLoader.h"

#include "browse/CacheHome.h"
#include "browse/ImageCache.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace tendril {
namespace {

using TileLoaderTest = testing::CacheHome;

TEST_F(TileLoaderTest, LoadsOnAWorkerAndAnswersOnTheMainLoop) {
    servePicture("/tile.jpg", jpegOf(12, 9));
    server_.start();
    auto& loop = platform::RunLoop::main();
    // Makes this thread the main loop, so the callbacks the worker posts are delivered while
    // runUntil spins here.
    loop.adoptCurrentThread();

    struct Outcome {
        bool called = false;
        bool onMainLoop = false;
        platform::ImageRef picture;
    };
    Outcome tile;
    Outcome missing;
    TileLoader::loadReference(server_.url("/tile.jpg"), [&](platform::ImageRef picture) {
        tile = {true, loop.isCurrentThread(), std::move(picture)};
    });
    // A route that was never registered, so this load fails.
    TileLoader::loadReference(server_.url("/gone.jpg"), [&](platform::ImageRef picture) {
        missing = {true, loop.isCurrentThread(), std::move(picture)};
    });
    ASSERT_TRUE(
        loop.runUntil([&] { return tile.called && missing.called; }, platform::RunLoopMode::Default, 10));
    EXPECT_TRUE(tile.onMainLoop);
    ASSERT_TRUE(tile.picture);
    EXPECT_EQ(tile.picture->pixelWidth(), 12);
    EXPECT_TRUE(missing.onMainLoop);
    // The failed load still answers, with a null picture, and still on the main loop.
    EXPECT_EQ(missing.picture, nullptr);
    // A network tile is left in the disk cache under its rule name.
    EXPECT_TRUE(platform::files::exists(common::imageCacheDirectory() / "tile.jpg"));
}

TEST_F(TileLoaderTest, PendingPhotoComesFromTheAlbum) {
    ASSERT_TRUE(platform::files::createDirectories(common::localAlbumDirectory()));
    ASSERT_TRUE(platform::files::writeAtomically(common::localAlbumDirectory() / "IMG_A.JPG", jpegOf(5, 7)));
    auto& loop = platform::RunLoop::main();
    loop.adoptCurrentThread();
    platform::ImageRef picture;
    bool called = false;
    TileLoader::loadLocalAlbumFile("IMG_A.JPG", [&](platform::ImageRef p) {
        called = true;
        picture = std::move(p);
    });
    ASSERT_TRUE(loop.runUntil([&] { return called; }, platform::RunLoopMode::Default, 10));
    // The album file is decoded, which the 7-pixel height confirms.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelHeight(), 7);
}

} // namespace
} // namespace tendril
