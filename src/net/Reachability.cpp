/*
 * Resolves a target's platform flags, by host name or by address, into a NetworkStatus. The local
 * Wi-Fi rule applies only when the key is "LocalWiFiConnection", which only
 * reachabilityForLocalWiFi sets; a host target's key is none and never matches.
 */
#include "net/Reachability.h"

#include "platform/net/ReachabilityFlags.h"

namespace tendril {

using namespace platform;

Reachability::Reachability(std::string target, bool isHost, std::optional<std::string> key)
    : target_(std::move(target)), isHost_(isHost), key_(std::move(key)) {}

Reachability Reachability::reachabilityWithHostName(std::string hostName) {
    return Reachability(std::move(hostName), true, std::nullopt);
}

Reachability Reachability::reachabilityForInternetConnection() {
    return Reachability("0.0.0.0", false, "InternetConnection");
}

Reachability Reachability::reachabilityForLocalWiFi() {
    return Reachability("169.254.0.0", false, "LocalWiFiConnection");
}

std::uint32_t Reachability::reachabilityFlags() const {
    return isHost_ ? reachabilityFlagsForHost(target_) : reachabilityFlagsForAddress(target_);
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    return networkStatusForFlags(reachabilityFlags(), key_ == "LocalWiFiConnection");
}

NetworkStatus Reachability::networkStatusForFlags(std::uint32_t flags, bool localWiFiTarget) {
    // Rules apply in order, and the first that matches decides.
    if ((flags & reachabilityReachable) == 0) return NotReachable;
    if (localWiFiTarget) return (flags & reachabilityIsDirect) != 0 ? ReachableViaWiFi : NotReachable;
    if ((flags & reachabilityIsWWAN) != 0) return ReachableViaWWAN;
    // rest keeps the flags other than reachable, local-address and direct. For example,
    // reachable|direct leaves rest 0 and gives Wi-Fi.
    const std::uint32_t ignored = reachabilityReachable | reachabilityIsLocalAddress | reachabilityIsDirect;
    std::uint32_t rest = flags & ~ignored;
    // Only transient and connection-required together, with nothing else, count as not reachable.
    // Transient on its own, or alongside other flags, falls to the next rule.
    if (rest == (reachabilityTransientConnection | reachabilityConnectionRequired)) return NotReachable;
    if ((flags & reachabilityTransientConnection) != 0 || rest == 0) return ReachableViaWiFi;
    // Remaining flags count as Wi-Fi only when connection-required is among them; for example,
    // reachable|connectionRequired gives Wi-Fi.
    return (flags & reachabilityConnectionRequired) != 0 ? ReachableViaWiFi : NotReachable;
}

} // namespace tendril
