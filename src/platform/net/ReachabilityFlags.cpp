/*
 * Answers reachability bit sets for host names and dotted IPv4 addresses without waiting on the
 * network. A host name first goes through flagsWithoutLookup, which covers the offline switch,
 * empty names, localhost names and written-out addresses. Any other name is answered from the
 * shared HostAddressCache: Unknown falls back to presumedFlags, Failed gives 0, and Resolved tries
 * each cached address in order. For each address, loopback earns localFlags; anything else is
 * Reachable only when hasRoute's UDP connect succeeds. prefetchHostReachability uses the same
 * no-lookup test, so only names that really need resolving reach the cache.
 */
#include "platform/net/ReachabilityFlags.h"

#include "platform/net/HostAddressCache.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tendril::platform {

namespace {

// Loopback addresses and localhost names get this same set; presumed and routed answers carry
// Reachable alone.
constexpr std::uint32_t localFlags =
    reachabilityReachable | reachabilityIsLocalAddress | reachabilityIsDirect;

bool isLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (ip >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 ip6{};
        std::memcpy(&ip6, address, sizeof ip6);
        return IN6_IS_ADDR_LOOPBACK(&ip6.sin6_addr);
    }
    return false;
}

// Connecting a UDP socket sends nothing; it only asks the kernel for a route.
bool hasRoute(const sockaddr* address, socklen_t length) {
    // SOCK_CLOEXEC keeps the socket out of child processes. A socket that cannot be created counts
    // as no route.
    int fd = socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_storage target{};
    std::memcpy(&target, address, length);
    // The port is overwritten with 80 whatever the input carried, so the answer depends only on
    // the address.
    if (target.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&target)->sin_port = htons(80);
    if (target.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&target)->sin6_port = htons(80);
    // The kernel fails the connect when its routing table has no way to the address. The socket is
    // closed on both outcomes.
    bool routed = connect(fd, reinterpret_cast<sockaddr*>(&target), length) == 0;
    close(fd);
    return routed;
}

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

bool hasLocalNetworkInterface() {
    ifaddrs* raw = nullptr;
    // If getifaddrs fails, the answer is "no interface". The unique_ptr frees the list on every
    // return below.
    if (getifaddrs(&raw) != 0) return false;
    std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    for (ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next) {
        // Only IPv4 interfaces that are both up and running, and not loopback, count. The first
        // such interface ends the scan.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_RUNNING) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        return true;
    }
    return false;
}

std::uint32_t flagsForSocketAddress(const sockaddr* address, socklen_t length) {
    // Loopback skips the route check. Any other address is Reachable when routed and 0 otherwise.
    if (isLoopback(address)) return localFlags;
    return hasRoute(address, length) ? std::uint32_t{reachabilityReachable} : 0u;
}

// "localhost" and names under it are this machine without asking anyone.
bool isLocalhostName(std::string_view host) {
    std::string name(host);
    // A trailing dot and letter case are ignored, so "LocalHost." matches, and so does
    // "app.localhost". "notlocalhost" does not match, because a suffix needs the dot.
    if (!name.empty() && name.back() == '.') name.pop_back();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "localhost" || name.ends_with(".localhost");
}

// An IPv4 or IPv6 address written out ("10.0.0.2", "::1", "[::1]").
std::optional<SocketAddress> literalAddress(std::string_view host) {
    // Brackets are stripped only when they enclose at least one character at both ends, so "[::1]"
    // becomes "::1". IPv4 is tried before IPv6, and each success sets the family and the matching
    // struct length.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string text(host);
    SocketAddress address;
    auto* ip = reinterpret_cast<sockaddr_in*>(&address.storage);
    if (inet_pton(AF_INET, text.c_str(), &ip->sin_addr) == 1) {
        ip->sin_family = AF_INET;
        address.length = sizeof(sockaddr_in);
        return address;
    }
    auto* ip6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
    if (inet_pton(AF_INET6, text.c_str(), &ip6->sin6_addr) == 1) {
        ip6->sin6_family = AF_INET6;
        address.length = sizeof(sockaddr_in6);
        return address;
    }
    return std::nullopt;
}

// A name whose lookup has not answered yet: the device can reach some network at all (a
// route out, or a local network interface up).
std::uint32_t presumedFlags() {
    return reachabilityFlagsForAddress("0.0.0.0") != 0 || reachabilityFlagsForAddress("169.254.0.0") != 0
               ? std::uint32_t{reachabilityReachable}
               : 0u;
}

// Names that need no lookup: none for anything else.
std::optional<std::uint32_t> flagsWithoutLookup(std::string_view hostName) {
    // Offline mode and an empty name are definite answers of 0. Because of that,
    // prefetchHostReachability also skips them. Only names that need a lookup return nullopt.
    if (networkForcedOffline() || hostName.empty()) return 0u;
    if (isLocalhostName(hostName)) return localFlags;
    if (auto literal = literalAddress(hostName))
        return flagsForSocketAddress(literal->get(), literal->length);
    return std::nullopt;
}

} // namespace

bool networkForcedOffline() {
    const char* value = std::getenv("TENDRIL_OFFLINE");
    // Any non-empty value other than "0" forces offline: "1" and "yes" do, while "" and "0" leave
    // the network alone.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::uint32_t reachabilityFlagsForHost(std::string_view hostName) {
    if (auto flags = flagsWithoutLookup(hostName)) return *flags;
    auto known = HostAddressCache::shared().lookup(std::string(hostName));
    switch (known.state) {
    case HostAddressCache::State::Unknown: return presumedFlags();
    case HostAddressCache::State::Failed: return 0;
    case HostAddressCache::State::Resolved: break;
    }
    // The first cached address with nonzero flags decides. If every address is unrouted, the
    // answer is 0.
    for (const auto& address : known.addresses) {
        std::uint32_t flags = flagsForSocketAddress(address.get(), address.length);
        if (flags != 0) return flags;
    }
    return 0;
}

void prefetchHostReachability(std::string_view hostName) {
    if (flagsWithoutLookup(hostName)) return;
    HostAddressCache::shared().prefetch(std::string(hostName));
}

std::uint32_t reachabilityFlagsForAddress(std::string_view address) {
    if (networkForcedOffline()) return 0;
    sockaddr_in ip{};
    ip.sin_family = AF_INET;
    // Text that is not dotted IPv4 answers 0.
    if (inet_pton(AF_INET, std::string(address).c_str(), &ip.sin_addr) != 1) return 0;
    std::uint32_t value = ntohl(ip.sin_addr.s_addr);
    if (value == 0) {
        // "Any address": is there a way out at all? A documentation-range address
        // (192.0.2.1) is never contacted; only the routing table is asked.
        sockaddr_in outside{};
        outside.sin_family = AF_INET;
        inet_pton(AF_INET, "192.0.2.1", &outside.sin_addr);
        return hasRoute(reinterpret_cast<sockaddr*>(&outside), sizeof outside)
                   ? std::uint32_t{reachabilityReachable}
                   : 0u;
    }
    // The top 16 bits 0xA9FE are 169.254, the link-local block. It gets Reachable and IsDirect,
    // but not IsLocalAddress.
    if ((value >> 16) == 0xA9FE)
        return hasLocalNetworkInterface() ? std::uint32_t{reachabilityReachable | reachabilityIsDirect} : 0u;
    // Any 127.x.x.x address gets localFlags without asking the kernel.
    if ((value >> 24) == 127) return localFlags;
    return hasRoute(reinterpret_cast<sockaddr*>(&ip), sizeof ip) ? std::uint32_t{reachabilityReachable} : 0u;
}

} // namespace tendril::platform
