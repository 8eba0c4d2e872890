#pragma once

#include "model/MaybeText.h"

namespace tendril {

// A reply to a blessing under a photo.
struct ReplyInfo {
    MaybeText replyid;
    MaybeText userid;
    MaybeText username;
    MaybeText replyuid;
    MaybeText replyusername;
    MaybeText replyblessdesc;
    MaybeText blessdate;
    MaybeText difftime;
    MaybeText photoid;
    MaybeText photourl;
    MaybeText avatar;
    MaybeText blessid;
    // Computed by the list that draws the reply.
    double displayHeight = 0;

    bool operator==(const ReplyInfo&) const = default;
};

} // namespace tendril
