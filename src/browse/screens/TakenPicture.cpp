/*
 * Prepares a picture just taken, and its shooting time, for the effects screen.
 */
#include "browse/screens/TakenPicture.h"

#include "upload/ImageUtil.h"

namespace tendril::takenpicture {

namespace {

constexpr double renderSide = 640;

} // namespace

platform::ImageRef scaledForRender(const platform::ImageRef& picture) {
    if (!picture) return picture;
    const double w = picture->width();
    const double h = picture->height();
    if (std::min(w, h) <= renderSide) return picture;
    // A 1200 × 1600 portrait takes the other branch: 640 wide by 640 / 1200 × 1600 = 853.33 high.
    if (w >= h) return ImageUtil::fitInSize(*picture, renderSide / h * w, renderSide);
    return ImageUtil::fitInSize(*picture, renderSide, renderSide / w * h);
}

std::string dateTextForm(std::string shoottime) {
    if (shoottime.size() < 10) return shoottime;
    return shoottime.substr(0, 4) + "-" + shoottime.substr(5, 2) + "-" + shoottime.substr(8);
}

} // namespace tendril::takenpicture
