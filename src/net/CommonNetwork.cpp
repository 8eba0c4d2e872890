/*
 * Works out the service host name from the bundle's strings and asks reachability about it, either
 * for an answer now or as a background prefetch.
 */
#include "net/CommonNetwork.h"

#include "net/Reachability.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/ReachabilityFlags.h"

namespace tendril::common {

std::string serviceHostName() {
    platform::Bundle& bundle = platform::Bundle::main();
    std::string host = bundle.localizedString("SERVICE_HOST");
    if (!host.empty()) return host;
    // "http://host:port/path" → "host"
    std::string service = bundle.localizedString("SERVICE");
    auto start = service.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = service.find_first_of(":/", start);
    if (start < service.size() && service[start] == '[') end = service.find(']', start) + 1; // IPv6 literal
    return service.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int checkNetwork() {
    return Reachability::reachabilityWithHostName(serviceHostName()).currentReachabilityStatus();
}

void prepareNetworkCheck() { platform::prefetchHostReachability(serviceHostName()); }

} // namespace tendril::common
