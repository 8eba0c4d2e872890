#pragma once

#include "model/MaybeText.h"

namespace tendril {

// A photo of the signed-in user's own wall, or one still waiting on the phone for its
// upload (`uploadflg` "0").
struct PhotoInfo {
    MaybeText photo_id;
    MaybeText babyid;
    MaybeText userid;
    MaybeText username;
    MaybeText userphotourl;
    MaybeText photo_name;
    MaybeText small_photo_name;
    MaybeText desc;
    MaybeText shootplace;
    MaybeText shoottime;
    MaybeText viewnum;
    MaybeText likenum;
    MaybeText blessnum;
    MaybeText size_width;
    MaybeText size_height;
    MaybeText updatedate;
    MaybeText createdate;
    MaybeText source;
    MaybeText uploadflg;

    bool operator==(const PhotoInfo&) const = default;
};

} // namespace tendril
