#pragma once

#include "net/ServiceCall.h"

#include <optional>

namespace tendril {

// The two new-blessing calls the root tab controller and the message centre make; both
// send exactly the four common request fields.
//
// getBlessNewCount: the badge for the message tab. It answers the count to show when the
// reply has "code" 1 and a "newcount" of at least 1; in every other case (failure, no
// reply, no new blessings) it answers none: no alert, and a badge already shown stays.
//
// updateBlessNewFlag: marks all received blessings as read. Its reply is handed back
// whole: the tab controller removes the badge when it succeeded and shows nothing
// otherwise; the message centre shows reply.failureAlert() when it did not succeed.
class BlessNewCount {
public:
    static ServiceCall getBlessNewCountCall() { return ServiceCall("URL_GETBLESSNEWCOUNT"); }
    static ServiceCall updateBlessNewFlagCall() { return ServiceCall("URL_UPDATEBLESSNEWFLAG"); }

    // Synchronous, on the calling thread.
    static std::optional<long long> getBlessNewCount();
    static ServiceReply updateBlessNewFlag();

    // The badge rule applied to a reply.
    static std::optional<long long> badgeCountForReply(const ServiceReply& reply);
};

} // namespace tendril
