/*
 * Brackets one synchronous service call with the shared busy indicator and, when asked, blocks
 * touches on one view. The reply is returned unchanged, failures included.
 */
#include "account/screens/BusyCall.h"

#include "messages/TDActivityIndicator.h"

namespace tendril {

ServiceReply callWhileBusy(const ServiceCall& call, platform::View* blocked) {
    if (blocked) blocked->setUserInteractionEnabled(false);
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = call.startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (blocked) blocked->setUserInteractionEnabled(true);
    return reply;
}

} // namespace tendril
