#pragma once

#include "model/Database.h"
#include "model/MaybeText.h"

namespace tendril {

// The JPEG quality a new photo is encoded at, from the album's upload-quality setting:
// "1" normal 0.35, "2" medium 0.7, "3" (and any other value) high 1.0, and "0" automatic by
// the network: Wi-Fi 1.0, the mobile network 0.7, none 0.35. `network` is the answer of
// common::checkNetwork (0 none, 1 mobile, 2 Wi-Fi).
double jpegQualityForSetting(const MaybeText& setting, int network);

// The quality for the next upload of the signed-in baby: the setting the store keeps for
// `babyid`, with the current network.
double uploadJpegQuality(Database& database, const MaybeText& babyid);

} // namespace tendril
