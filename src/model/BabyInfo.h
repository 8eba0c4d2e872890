#pragma once

#include "model/MaybeText.h"

namespace tendril {

// The signed-in user's baby profile, with the two totals of the user's photo list.
struct BabyInfo {
    MaybeText babyid;
    MaybeText userid;
    MaybeText nickname;
    MaybeText birthday;
    MaybeText gender;
    MaybeText province;
    MaybeText city;
    MaybeText birthheight;
    MaybeText birthweight;
    MaybeText photourl;
    MaybeText photoquality;
    MaybeText photototal;
    MaybeText blesstotal;

    bool operator==(const BabyInfo&) const = default;
};

} // namespace tendril
