#pragma once

#include "model/MaybeText.h"
#include "model/ReplyInfo.h"

#include <vector>

namespace tendril {

// A blessing listed under a photo. The last three fields belong to the screen that draws
// the list and are never stored.
struct PhotoBlessInfo {
    MaybeText blessid;
    MaybeText userid;
    MaybeText username;
    MaybeText blessdesc;
    MaybeText blessdate;
    MaybeText difftime;
    MaybeText photoid;
    MaybeText photourl;
    MaybeText avatar;
    MaybeText replyblessnum;
    MaybeText total;
    std::vector<ReplyInfo> replyList;
    MaybeText replyDisply;
    double displayHeight = 0;

    bool operator==(const PhotoBlessInfo&) const = default;
};

} // namespace tendril
