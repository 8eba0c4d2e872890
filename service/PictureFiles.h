#pragma once

#include "ServiceContext.h"
#include "platform/foundation/Result.h"

#include <string>
#include <string_view>

namespace tendril::service {

struct StoredPhoto {
    std::string file;  // the picture as uploaded
    std::string thumb; // a JPEG that fits in 240 × 240
    int width = 0;
    int height = 0;
};

// Picture files of the service. Names are made here from random tokens and never come
// from the client; the GET route serves only names of this shape.
platform::Result<StoredPhoto> storePhoto(ServiceContext& context, std::string_view bytes);
// A square avatar of `side` pixels from any JPEG or PNG; none when the bytes do not decode.
platform::Result<std::string> storeAvatar(ServiceContext& context, std::string_view bytes, int side);
// Writes a generated JPEG (demo pictures).
std::string storeGenerated(ServiceContext& context, const std::string& jpeg, std::string_view prefix);
void removePicture(ServiceContext& context, const std::string& name);
// True for names this module makes: letters, digits, '_' and '-', then ".jpg" or ".png".
bool isPictureName(std::string_view name);

} // namespace tendril::service
