#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tendril::platform {

// Reachability flags of a network target, in the bit positions phone platforms use.
enum ReachabilityFlag : std::uint32_t {
    reachabilityTransientConnection = 1u << 0,
    reachabilityReachable = 1u << 1,
    reachabilityConnectionRequired = 1u << 2,
    reachabilityConnectionOnTraffic = 1u << 3,
    reachabilityInterventionRequired = 1u << 4,
    reachabilityConnectionOnDemand = 1u << 5,
    reachabilityIsLocalAddress = 1u << 16,
    reachabilityIsDirect = 1u << 17,
    reachabilityIsWWAN = 1u << 18,
};

// How this desktop stand-in derives the flags (there is no mobile network here, so
// IsWWAN is never set). Nothing here waits on the network: the main thread may ask.
// - a host is Reachable when its name resolves and the kernel has a route to one of its
//   addresses; a loopback address is Reachable, IsLocalAddress and IsDirect. Addresses
//   written out and "localhost" need no lookup. Other names are answered from
//   HostAddressCache, which refreshes them in the background every few seconds of use; a
//   failed lookup answers 0 until the next one succeeds;
// - a name never resolved before (its first lookup is under way) is presumed to resolve:
//   it is Reachable when the device has a route out or a local network interface is up. The
//   app checks the network before its calls, and the first of them must not be refused while
//   the network is fine; a name that then fails to resolve fails that request with its own
//   error, and the checks after it answer 0. Call prefetchHostReachability as soon as a
//   name is known (the app does for the service's host at launch), so that first answer is
//   normally a real one;
// - the any-address 0.0.0.0 is Reachable when a route to the outside exists;
// - the link-local 169.254.0.0 is Reachable and IsDirect when a non-loopback IPv4
//   interface is up.
// The environment variable TENDRIL_OFFLINE=1 forces every target to "not reachable", so
// users and tests can exercise the offline paths.
std::uint32_t reachabilityFlagsForHost(std::string_view hostName);
// Starts resolving `hostName` in the background when it needs a lookup.
void prefetchHostReachability(std::string_view hostName);
// `address` is dotted IPv4 text ("0.0.0.0", "169.254.0.0", "127.0.0.1", ...).
std::uint32_t reachabilityFlagsForAddress(std::string_view address);

bool networkForcedOffline();

} // namespace tendril::platform
