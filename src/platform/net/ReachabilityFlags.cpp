#include "platform/net/ReachabilityFlags.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tendril::platform {

namespace {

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
    int fd = socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_storage target{};
    std::memcpy(&target, address, length);
    if (target.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&target)->sin_port = htons(80);
    if (target.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&target)->sin6_port = htons(80);
    bool routed = connect(fd, reinterpret_cast<sockaddr*>(&target), length) == 0;
    close(fd);
    return routed;
}

struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

bool hasLocalNetworkInterface() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return false;
    std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    for (ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_RUNNING) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        return true;
    }
    return false;
}

std::uint32_t flagsForSocketAddress(const sockaddr* address, socklen_t length) {
    if (isLoopback(address)) return localFlags;
    return hasRoute(address, length) ? std::uint32_t{reachabilityReachable} : 0u;
}

} // namespace

bool networkForcedOffline() {
    const char* value = std::getenv("TENDRIL_OFFLINE");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

std::uint32_t reachabilityFlagsForHost(std::string_view hostName) {
    if (networkForcedOffline() || hostName.empty()) return 0;
    std::string host(hostName);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* raw = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &raw) != 0) return 0;
    std::unique_ptr<addrinfo, AddrInfoDeleter> list(raw);
    for (addrinfo* entry = raw; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
        std::uint32_t flags = flagsForSocketAddress(entry->ai_addr, entry->ai_addrlen);
        if (flags != 0) return flags;
    }
    return 0;
}

std::uint32_t reachabilityFlagsForAddress(std::string_view address) {
    if (networkForcedOffline()) return 0;
    sockaddr_in ip{};
    ip.sin_family = AF_INET;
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
    if ((value >> 16) == 0xA9FE)
        return hasLocalNetworkInterface() ? std::uint32_t{reachabilityReachable | reachabilityIsDirect} : 0u;
    if ((value >> 24) == 127) return localFlags;
    return hasRoute(reinterpret_cast<sockaddr*>(&ip), sizeof ip) ? std::uint32_t{reachabilityReachable} : 0u;
}

} // namespace tendril::platform
