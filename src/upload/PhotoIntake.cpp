/*
 * Prepares a picked picture for the effects screen. takeInPicture turns the picture upright and
 * scales it so that its shorter side is at most intakeShortSide. It then derives a shooting-time
 * text from the EXIF DateTime or from the photo library's asset date. The time from shootTimeOf
 * passes through dateTextOfShootTime before it is stored.
 */
#include "upload/PhotoIntake.h"

#include "calendar/DateText.h"
#include "upload/ImageUtil.h"

namespace tendril {

TakenPhoto takeInPicture(const platform::PickedPicture& picked, const platform::PhotoLibrary& library) {
    TakenPhoto taken;
    taken.picture = scaledForIntake(ImageUtil::fixOrientation(picked.image));
    taken.shoottime = dateTextOfShootTime(shootTimeOf(picked, library));
    return taken;
}

platform::ImageRef scaledForIntake(const platform::ImageRef& picture) {
    // A null picture is returned as it is, and no size is read from it.
    if (!picture) {
        return picture;
    }
    const double width = picture->width();
    const double height = picture->height();
    // For a landscape or square picture the height is the short side. For example, 1600 × 1200
    // becomes about 853.3 × 640, which keeps the ratio.
    if (width >= height && height > intakeShortSide) {
        return ImageUtil::fitInSize(*picture, width * intakeShortSide / height, intakeShortSide);
    }
    if (width < height && width > intakeShortSide) {
        return ImageUtil::fitInSize(*picture, intakeShortSide, height * intakeShortSide / width);
    }
    return picture;
}

std::string dateTextOfShootTime(std::string_view shoottime) {
    // The guard keeps substr(5, 2) and substr(8) inside the text, and a short text is returned
    // unchanged.
    if (shoottime.size() < 10) {
        return std::string(shoottime);
    }
    return std::string(shoottime.substr(0, 4)) + "-" + std::string(shoottime.substr(5, 2)) + "-" +
           std::string(shoottime.substr(8));
}

std::string shootTimeOf(const platform::PickedPicture& picked, const platform::PhotoLibrary& library) {
    // A camera writes its clock as it stands; a clock never set writes zeros or blanks,
    // which the service would refuse, so only a real date counts.
    if (picked.metadata.dateTime) {
        if (auto shot = common::stringToDate(*picked.metadata.dateTime, "yyyy:MM:dd HH:mm:ss")) {
            return common::getDateString(*shot);
        }
    }
    // This runs when the EXIF time is absent or does not parse as "yyyy:MM:dd HH:mm:ss".
    if (auto date = library.assetDate(picked.referenceURL)) {
        return common::getDateString(*date);
    }
    return "";
}

} // namespace tendril
