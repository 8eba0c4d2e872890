#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"

#include <map>
#include <string>
#include <variant>

namespace tendril {

// Raw bytes sent as a file part of a QQ upload.
struct QQData {
    platform::Bytes bytes;
};

// The parameters of a QQ request: texts, pictures (sent as PNG) or raw data. A GET carries
// only the texts. Kept sorted by key, which is the order they are written in.
using QQValue = std::variant<std::string, platform::ImageRef, QQData>;
using QQParams = std::map<std::string, QQValue>;

} // namespace tendril
