#pragma once

#include "model/MaybeText.h"

namespace tendril {

// A photo of the followed feed ("0"), the show feed ("1") or another user's photo opened
// from a message ("2"), as `dataflg` says.
struct AttenPhotoInfo {
    MaybeText userid;
    MaybeText photo_id;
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
    MaybeText owner_userid;
    MaybeText owner_username;
    MaybeText owner_avater;
    MaybeText dataflg;
    MaybeText diffdate;
    MaybeText diffdate2;
    MaybeText source;
    MaybeText babyname;
    int rownum = 0;
    int total = 0;

    bool operator==(const AttenPhotoInfo&) const = default;
};

} // namespace tendril
