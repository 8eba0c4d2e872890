/*
 * Tests how a picked photo is taken in. scaledForIntake brings the shorter side down to 640, and
 * dateTextOfShootTime rewrites shoot times into dash-and-colon form. takeInPicture reads a picture
 * from a folder-backed PhotoLibrary, turns it upright, scales it, and takes its shooting time from
 * EXIF or else from the file's modification date. The fixture writes JPEG files into a temporary
 * folder, dates them with utime, and picks them back by the library's reference.
 */
#include "upload/PhotoIntake.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ExifBlock.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TestPictures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utime.h>

namespace tendril {
namespace {

using platform::Image;
using platform::ImageOrientation;
using platform::makeImage;

TEST(PhotoIntakeTest, ShorterSideComesDownTo640) {
    struct Case {
        double width, height;
        double expectedWidth, expectedHeight;
    };
    // For 2592×1936 the scale is 640 / 1936, so the width is 2592 × 640 / 1936 ≈ 856.9, made 857.
    // 480×640 and 640×3000 keep their size because their shorter side is at most 640. 1200×1200
    // becomes 640×640.
    const Case cases[] = {
        {2592, 1936, 857, 640},                       // 2592 × 640 / 1936 ≈ 856.9, a whole pixel wider
        {1936, 2592, 640, 857}, {480, 640, 480, 640}, // already small enough: kept
        {1200, 1200, 640, 640}, {640, 3000, 640, 3000},
    };
    for (const Case& c : cases) {
        auto picture = makeImage(
            testing::filled(static_cast<int>(c.width), static_cast<int>(c.height), {90, 140, 200, 255}));
        auto scaled = scaledForIntake(picture);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->pixelWidth(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(scaled->pixelHeight(), c.expectedHeight) << c.width << "x" << c.height;
        if (c.width == c.expectedWidth && c.height == c.expectedHeight) {
            // When no scaling is needed, the same image object comes back.
            EXPECT_EQ(scaled, picture);
        }
        // The picture fills the canvas: no transparent seam at the far edge.
        EXPECT_EQ(scaled->pixelAt(scaled->pixelWidth() - 1, scaled->pixelHeight() - 1).a, 255);
    }
}

TEST(PhotoIntakeTest, ShootTimesAreRewrittenIntoTheDateTextForm) {
    // Colons or slashes in the date part become dashes. Text that fits no known form, such as a
    // one-digit day, and empty text come back unchanged.
    EXPECT_EQ(dateTextOfShootTime("2012:05:03 14:20:00"), "2012-05-03 14:20:00");
    EXPECT_EQ(dateTextOfShootTime("2012-05-03 14:20:00"), "2012-05-03 14:20:00");
    EXPECT_EQ(dateTextOfShootTime("2012/05/03"), "2012-05-03");
    EXPECT_EQ(dateTextOfShootTime("2012:05:0"), "2012:05:0");
    EXPECT_EQ(dateTextOfShootTime(""), "");
}

class IntakeLibraryTest : public ::testing::Test {
protected:
    // A JPEG in the library folder, its file dated `modified` (seconds since 1970).
    std::string addPicture(const std::string& name, const std::string& bytes, long modified) {
        const auto path = folder_.path() / name;
        EXPECT_TRUE(platform::files::writeAtomically(path, bytes));
        // Sets both the access time and the modification time to `modified`; the tests expect the
        // latter as the fallback shooting time.
        utimbuf times{modified, modified};
        ::utime(path.c_str(), &times);
        return library_.referenceFor(path);
    }
    platform::PickedPicture pick(const std::string& reference) {
        auto picked = library_.pick(reference);
        EXPECT_TRUE(picked.ok());
        // A failed pick is reported and replaced by a default PickedPicture, so the test goes on.
        return picked.ok() ? picked.value() : platform::PickedPicture{};
    }
    static std::string fileDate(long seconds) {
        // Uses the same pattern as the expected shoot times, so a file date compares as text.
        return platform::DateFormatter("yyyy-MM-dd HH:mm:ss")
            .format(platform::Date{static_cast<double>(seconds)});
    }

    testing::TempFolder folder_;
    platform::PhotoLibrary library_{folder_.path()};
    // One 300×200 JPEG at quality 0.9, shared by the cases; value() takes the encoding as
    // successful.
    const std::string jpeg_ =
        platform::encodeJpeg(testing::filled(300, 200, {200, 90, 60, 255}), 0.9).value();
};

TEST_F(IntakeLibraryTest, ShootingTimeIsTheExifDateElseTheAssetDate) {
    const long modified = 1'300'000'000;
    struct Case {
        std::string name;
        std::string bytes;
        std::string expected;
    };
    // EXIF dates made only of zeros or of spaces count as no date, so the file date is used
    // instead.
    const Case cases[] = {
        {"camera.jpg", testing::withExif(jpeg_, 1, "2012:05:03 14:20:00"), "2012-05-03 14:20:00"},
        {"plain.jpg", jpeg_, fileDate(modified)},
        // A camera whose clock was never set writes zeros; that is no date.
        {"zeros.jpg", testing::withExif(jpeg_, 1, "0000:00:00 00:00:00"), fileDate(modified)},
        {"blank.jpg", testing::withExif(jpeg_, 1, "    :  :     :  :  "), fileDate(modified)},
    };
    for (const Case& c : cases) {
        const std::string reference = addPicture(c.name, c.bytes, modified);
        EXPECT_EQ(takeInPicture(pick(reference), library_).shoottime, c.expected) << c.name;
    }
}

TEST_F(IntakeLibraryTest, AnAssetThatCannotBeFoundHasNoShootingTime) {
    const std::string reference = addPicture("gone.jpg", jpeg_, 1'300'000'000);
    platform::PickedPicture picked = pick(reference);
    // The file is removed after the pick, so the asset can no longer be found. The shooting time
    // is then empty rather than a file date.
    std::filesystem::remove(folder_.path() / "gone.jpg");
    EXPECT_EQ(takeInPicture(picked, library_).shoottime, "");
}

TEST_F(IntakeLibraryTest, APortraitCameraPictureComesOutUprightAndScaled) {
    // Stored 2592 × 1936 with orientation Right (EXIF 6), as a phone held upright writes it.
    const std::string stored =
        platform::encodeJpeg(testing::filled(2592, 1936, {30, 160, 90, 255}), 0.8).value();
    const std::string reference =
        addPicture("portrait.jpg", testing::withExif(stored, 6, "2013:08:15 09:30:00"), 1'300'000'000);
    TakenPhoto taken = takeInPicture(pick(reference), library_);
    ASSERT_TRUE(taken.picture);
    EXPECT_EQ(taken.picture->orientation(), ImageOrientation::Up);
    EXPECT_EQ(taken.picture->pixelWidth(), 640);
    EXPECT_EQ(taken.picture->pixelHeight(), 857);
    EXPECT_EQ(taken.shoottime, "2013-08-15 09:30:00");
}

} // namespace
} // namespace tendril
