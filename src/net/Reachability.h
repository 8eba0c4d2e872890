#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tendril {

enum NetworkStatus : int { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

// Whether a host or a kind of network can be reached now, from the platform's flags
// (platform/net/ReachabilityFlags.h; TENDRIL_OFFLINE=1 forces "not reachable").
// Each status query asks the platform afresh and never waits on the network: a host name
// is answered from the platform's short-lived cache of its addresses, refreshed in the
// background (platform/net/HostAddressCache.h); nothing is watched.
class Reachability {
public:
    static Reachability reachabilityWithHostName(std::string hostName);
    // The any-address target 0.0.0.0, key "InternetConnection".
    static Reachability reachabilityForInternetConnection();
    // The link-local target 169.254.0.0, key "LocalWiFiConnection".
    static Reachability reachabilityForLocalWiFi();

    // None for a host target.
    const std::optional<std::string>& key() const { return key_; }
    NetworkStatus currentReachabilityStatus() const;
    std::uint32_t reachabilityFlags() const;

    // The status rules, applied to given flags.
    static NetworkStatus networkStatusForFlags(std::uint32_t flags, bool localWiFiTarget);

private:
    Reachability(std::string target, bool isHost, std::optional<std::string> key);

    std::string target_;
    bool isHost_;
    std::optional<std::string> key_;
};

} // namespace tendril
