/*
 * Runs the two new-blessing service calls on the calling thread, and turns the count reply into an
 * optional badge number.
 */
#include "net/BlessNewCount.h"

namespace tendril {

std::optional<long long> BlessNewCount::badgeCountForReply(const ServiceReply& reply) {
    if (!reply.succeeded()) return std::nullopt;
    long long count = reply.reply["newcount"].intValue();
    // A count of zero or less gives no badge, the same as a failed call.
    if (count < 1) return std::nullopt;
    return count;
}

std::optional<long long> BlessNewCount::getBlessNewCount() {
    return badgeCountForReply(getBlessNewCountCall().startSynchronous());
}

ServiceReply BlessNewCount::updateBlessNewFlag() { return updateBlessNewFlagCall().startSynchronous(); }

} // namespace tendril
