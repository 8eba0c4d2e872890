/*
 * Reads stored upload settings back into the quality row and the album switch.
 */
#include "account/UploadSettings.h"

namespace tendril {

// An unknown or absent code falls back to row 0.
std::size_t qualityRow(const std::optional<std::string>& code) {
    for (std::size_t row = 0; row < qualityChoices.size(); ++row)
        if (code && *code == qualityChoices[row].code) return row;
    return 0;
}

bool albumSwitchOn(const std::optional<std::string>& albumEncryption) {
    return albumEncryption && *albumEncryption == "false";
}

} // namespace tendril
