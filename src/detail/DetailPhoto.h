#pragma once

#include "model/AttenPhotoInfo.h"
#include "model/PhotoInfo.h"

#include <string>

namespace tendril {

// What the detail page shows of the photo in view, whichever record it came from: an own
// photo (`PhotoInfo`) or another family's (`AttenPhotoInfo`). Missing values are empty.
struct DetailPhoto {
    std::string photoid;
    std::string ownerUserid;
    std::string ownerName;
    std::string ownerAvatar;
    std::string desc;
    std::string shootplace;
    std::string shoottime;
    std::string createdate;
    std::string viewnum;
    std::string likenum;
    std::string blessnum;
    std::string sizeWidth;
    std::string sizeHeight;
    std::string source;
    std::string photoName;
    std::string smallPhotoName;
    // "0" for a photo still only on the phone; always "1" for another family's.
    std::string uploadflg = "1";
    // The age text of the badge and the baby's name (other families' photos only).
    std::string diffdate2;
    std::string babyname;

    bool isPending() const { return uploadflg == "0"; }

    friend bool operator==(const DetailPhoto&, const DetailPhoto&) = default;
};

DetailPhoto detailPhotoOf(const PhotoInfo& record);
DetailPhoto detailPhotoOf(const AttenPhotoInfo& record);

// The height of the picture in a view `width` wide: width × height / width of the photo's
// size, or `width` (square) when the size is missing or not a number.
double pictureHeight(double width, const std::string& sizeWidth, const std::string& sizeHeight);

} // namespace tendril
