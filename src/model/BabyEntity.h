#pragma once

#include "model/MaybeText.h"

namespace tendril {

// Another user's baby profile, shown on that user's page; never stored.
struct BabyEntity {
    MaybeText nickname;
    MaybeText birthday;
    MaybeText gender;
    MaybeText photourl;
    MaybeText province;
    MaybeText city;
    MaybeText datediff;

    bool operator==(const BabyEntity&) const = default;
};

} // namespace tendril
