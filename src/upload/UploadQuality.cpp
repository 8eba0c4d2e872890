/*
 * Maps the album's stored upload-quality setting and the current network kind to a JPEG quality.
 * uploadJpegQuality only gathers those two inputs.
 */
#include "upload/UploadQuality.h"

#include "net/CommonNetwork.h"

namespace tendril {

double jpegQualityForSetting(const MaybeText& setting, int network) {
    if (setting == "0") {
        // Under "0", any network value other than 1 or 2 falls to the lowest quality, 0.35.
        if (network == 2) return 1.0;
        return network == 1 ? 0.7 : 0.35;
    }
    if (setting == "1") return 0.35;
    if (setting == "2") return 0.7;
    return 1.0;
}

double uploadJpegQuality(Database& database, const MaybeText& babyid) {
    return jpegQualityForSetting(database.getQualityByBabyid(babyid), common::checkNetwork());
}

} // namespace tendril
