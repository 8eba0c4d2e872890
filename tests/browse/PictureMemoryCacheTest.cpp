/*
 * Checks the in-memory picture cache and how tile pictures are shaped. The cache holds pictures
 * under string keys with a byte budget of four bytes per pixel. Lookups mark a picture as most
 * recent, and inserts evict from the least recent end. Shaping turns a picture into a view-sized
 * bitmap at twice the view's point size. Fill crops to cover the view; Inside fits the picture
 * within it, with transparent margins, and never enlarges it. Cache keys separate requests that
 * would shape differently.
 */
#include "browse/PictureMemoryCache.h"
#include "browse/TilePictures.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using platform::ImageRef;

// A picture of `side` × `side` pixels: side² × 4 bytes.
ImageRef square(int side) { return platform::makeImage(side, side); }

TEST(PictureMemoryCacheTest, DropsTheLeastRecentlyUsedBeyondItsCapacity) {
    // Each 10 × 10 picture is 400 bytes, so three fill the 1200-byte budget exactly.
    PictureMemoryCache cache(3 * 400); // three 10 × 10 pictures
    cache.insert("a", square(10));
    cache.insert("b", square(10));
    cache.insert("c", square(10));
    ASSERT_NE(cache.find("a"), nullptr); // "a" becomes the most recent; "b" is now the oldest
    // Inserting "d" needs 400 bytes, so the oldest, "b", is evicted.
    cache.insert("d", square(10));
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.find("a"), nullptr);
    EXPECT_NE(cache.find("c"), nullptr);
    EXPECT_NE(cache.find("d"), nullptr);
    EXPECT_EQ(cache.sizeBytes(), 1200u);

    // A bigger picture pushes out as many as it needs, oldest first ("a", then "c").
    cache.insert("big", square(14)); // 784 bytes
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.find("c"), nullptr);
    EXPECT_LE(cache.sizeBytes(), cache.capacityBytes());
}

TEST(PictureMemoryCacheTest, ReplacingAKeyCountsOnlyTheNewPicture) {
    PictureMemoryCache cache(10'000);
    cache.insert("a", square(10));
    const ImageRef replacement = square(20);
    cache.insert("a", replacement);
    EXPECT_EQ(cache.find("a"), replacement);
    // The new 20 × 20 picture is 1600 bytes; the old 400 bytes are no longer counted.
    EXPECT_EQ(cache.sizeBytes(), 1600u);
    EXPECT_EQ(cache.count(), 1u);
}

TEST(PictureMemoryCacheTest, APictureLargerThanTheCapacityIsNotKeptAndEvictsNothing) {
    PictureMemoryCache cache(1000);
    cache.insert("small", square(10));
    // 100 × 100 is 40000 bytes, far over 1000, so it is refused and "small" stays.
    cache.insert("huge", square(100));
    EXPECT_EQ(cache.find("huge"), nullptr);
    EXPECT_NE(cache.find("small"), nullptr);
    // A null picture is ignored and does not add an entry.
    cache.insert("none", nullptr);
    EXPECT_EQ(cache.count(), 1u);
    cache.clear();
    EXPECT_EQ(cache.sizeBytes(), 0u);
}

// A picture of w × h pixels, opaque blue.
ImageRef opaque(int w, int h) {
    platform::Image picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.setPixel(x, y, {0, 0, 255, 255});
    return platform::makeImage(std::move(picture));
}

TEST(TilePicturesTest, ShapesPicturesToTheViewAtTheWindowsDensity) {
    struct Case {
        const char* what;
        int w, h;
        platform::Size view;
        TileFit fit;
        int pixelsWide, pixelsHigh;
        // Whether the picture reaches the top-left corner (the centre it always covers).
        bool cornerCovered;
    };
    const Case cases[] = {
        {"wide photo covering a square tile", 200, 100, {64, 64}, TileFit::Fill, 128, 128, true},
        {"feed tile of the photo's own ratio", 800, 600, {100, 75}, TileFit::Fill, 200, 150, true},
        {"small avatar enlarged to cover", 20, 20, {33, 33}, TileFit::Fill, 66, 66, true},
        {"wide photo inside a button: bands above and below",
         640,
         480,
         {69, 69},
         TileFit::Inside,
         138,
         138,
         false},
        {"small picture inside a button is not enlarged", 20, 20, {69, 69}, TileFit::Inside, 138, 138, false},
    };
    for (const Case& c : cases) {
        const ImageRef shaped = TilePictures::shape(opaque(c.w, c.h), c.view, c.fit);
        ASSERT_TRUE(shaped) << c.what;
        EXPECT_EQ(shaped->pixelWidth(), c.pixelsWide) << c.what;
        EXPECT_EQ(shaped->pixelHeight(), c.pixelsHigh) << c.what;
        EXPECT_DOUBLE_EQ(shaped->width(), c.view.width) << c.what;
        // Opaque at the corner means the picture covers the whole tile; Inside leaves transparent
        // margins there.
        EXPECT_EQ(shaped->pixelAt(0, 0).a == 255, c.cornerCovered) << c.what;
        // In every case the centre is covered.
        EXPECT_EQ(shaped->pixelAt(c.pixelsWide / 2, c.pixelsHigh / 2).a, 255) << c.what;
    }
    // A 20-pixel picture inside a 69-point button stays 20 points: 40 pixels at 2x.
    const ImageRef small = TilePictures::shape(opaque(20, 20), {69, 69}, TileFit::Inside);
    // The 40-pixel picture is centred in the 138-pixel bitmap and spans columns 49 to 88. Column
    // 48 is transparent margin and column 50 is picture.
    EXPECT_EQ(small->pixelAt(69 - 21, 69).a, 0);
    EXPECT_EQ(small->pixelAt(69 - 19, 69).a, 255);
}

TEST(TilePicturesTest, KeysTellSizesFitsAndAlbumFilesApart) {
    // A request names the reference, whether it is an album file, the point size and the fit.
    const TilePictureRequest base{"http://h/a.jpg", false, {64, 64}, TileFit::Fill};
    TilePictureRequest otherSize = base;
    otherSize.points = {75, 75};
    TilePictureRequest otherFit = base;
    otherFit.fit = TileFit::Inside;
    TilePictureRequest album = base;
    album.localAlbumFile = true;
    EXPECT_NE(TilePictures::cacheKey(base), TilePictures::cacheKey(otherSize));
    EXPECT_NE(TilePictures::cacheKey(base), TilePictures::cacheKey(otherFit));
    EXPECT_NE(TilePictures::cacheKey(base), TilePictures::cacheKey(album));
    // A copied request gives the same key, so equal requests share a cached picture.
    EXPECT_EQ(TilePictures::cacheKey(base), TilePictures::cacheKey(TilePictureRequest(base)));
}

} // namespace
} // namespace tendril
