#pragma once

#include "platform/graphics/Image.h"

#include <string>

namespace tendril {

// The effect strip of the effects screen holds buttons tagged 0 to 4: 0 the original,
// 1 the colour enhancement, 2-4 the frames "spring", "gorgeous" and "wave". Effects never
// stack: each starts again from the picture it is given.
enum class EffectSize { Full, Thumbnail };

inline constexpr int effectCount = 5;

// The overlay resource of a frame effect ("spring.png", or "spring_s.png" for the
// button thumbnail), or "" for tags without a frame.
std::string effectOverlayName(int tag, EffectSize size);

// The picture of effect `tag`: tag 0 gives the picture itself; none for an unknown tag
// or a frame whose overlay is missing. Safe to call from worker threads.
platform::ImageRef renderEffect(const platform::ImageRef& picture, int tag,
                                EffectSize size = EffectSize::Full);

} // namespace tendril
