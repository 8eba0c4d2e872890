#pragma once

#include <string>

// The network operation of `common`.
namespace tendril::common {

// Reachability of the service's web host (the string table's SERVICE_HOST, else the host
// of SERVICE): 0 not reachable, 1 through the mobile network, 2 through Wi-Fi. Callers
// treat any non-zero value as online. TENDRIL_OFFLINE=1 makes it 0. Never waits on a name
// lookup: a host name is answered from what its last background lookup found (see
// platform/net/ReachabilityFlags.h for the answer before the first one ends).
int checkNetwork();

// Starts resolving the service's host in the background, so the first checkNetwork has a
// real answer; the app calls it at launch.
void prepareNetworkCheck();

// The host checkNetwork tests.
std::string serviceHostName();

} // namespace tendril::common
