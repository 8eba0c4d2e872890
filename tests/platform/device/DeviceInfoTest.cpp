/*
 * Checks the DeviceInfo read from the running Linux system, its conversion of a kernel version
 * string to a major.minor number, and which image picker sources are available.
 */
#include "platform/device/DeviceInfo.h"
#include "platform/device/ImagePicker.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

TEST(DeviceInfo, ReadsTheRunningSystem) {
    const auto& info = DeviceInfo::current();
    EXPECT_FALSE(info.model().empty());
    EXPECT_EQ(info.systemName(), "Linux");
    EXPECT_GT(info.systemVersionNumber(), 2.0);
    EXPECT_TRUE(info.isPhone());
}

TEST(DeviceInfo, SystemVersionNumberTakesMajorAndMinor) {
    struct Case {
        const char* version;
        double number;
    };
    // Only the first two numeric parts count: "6.1.0-13-amd64" gives 6.1 and "5.15.0" gives 5.15.
    // A version with no minor part gives 4.0, and text without digits gives 0.
    const Case cases[] = {{"6.1.0-13-amd64", 6.1}, {"5.15.0", 5.15}, {"4", 4.0}, {"", 0.0}, {"rolling", 0.0}};
    for (const auto& c : cases) {
        DeviceInfo info("host", "PC", "Linux", c.version, "zh_CN");
        EXPECT_DOUBLE_EQ(info.systemVersionNumber(), c.number) << c.version;
    }
}

TEST(ImagePicker, CameraIsUnavailableAndTheLibraryIsThere) {
    EXPECT_FALSE(isSourceTypeAvailable(ImagePickerSource::Camera));
    EXPECT_TRUE(isSourceTypeAvailable(ImagePickerSource::PhotoLibrary));
    EXPECT_TRUE(isSourceTypeAvailable(ImagePickerSource::SavedPhotosAlbum));
}
