/*
 * Turns an effect tag into a picture: tag 1 runs the enhancement matrix, tags 2-4 overlay their
 * frame resource, and tag 0 answers the same picture.
 */
#include "upload/Effects.h"

#include "upload/ImageUtil.h"

namespace tendril {

std::string effectOverlayName(int tag, EffectSize size) {
    static constexpr const char* frames[] = {"spring", "gorgeous", "wave"};
    if (tag < 2 || tag >= effectCount) {
        return "";
    }
    // Tag 2 maps to frames[0], so tag 3 gives "gorgeous.png" or "gorgeous_s.png".
    return std::string(frames[tag - 2]) + (size == EffectSize::Thumbnail ? "_s.png" : ".png");
}

platform::ImageRef renderEffect(const platform::ImageRef& picture, int tag, EffectSize size) {
    if (!picture) {
        return nullptr;
    }
    switch (tag) {
    case 0: return picture;
    case 1: return ImageUtil::processImage(*picture, enhanceColorMatrix);
    case 2:
    case 3:
    case 4: return ImageUtil::setMark(*picture, effectOverlayName(tag, size));
    default: return nullptr;
    }
}

} // namespace tendril
