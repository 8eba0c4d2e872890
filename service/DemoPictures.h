#pragma once

#include "Images.h"

#include <cstdint>

namespace tendril::service {

// Pictures painted from a seed: soft skies, a sun, rolling hills and a few balloons, in
// pastel colours, so demo walls look pleasant without any downloaded image.
RgbImage paintScene(std::uint32_t seed, int width, int height);
// A round face on a pastel background for avatars.
RgbImage paintAvatar(std::uint32_t seed, int side);

} // namespace tendril::service
