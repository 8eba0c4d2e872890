#pragma once

#include "net/ServiceCall.h"
#include "platform/ui/View.h"

namespace tendril {

// A synchronous call the user waits for: the shared busy indicator shows while it runs and,
// when `blocked` is given, that view takes no touches until the reply is in.
ServiceReply callWhileBusy(const ServiceCall& call, platform::View* blocked = nullptr);

} // namespace tendril
