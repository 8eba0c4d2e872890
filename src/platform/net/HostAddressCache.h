#pragma once

#include <sys/socket.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril::platform {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// Turns a host name into its addresses, or none when the name does not resolve. Blocks for
// as long as the name service takes (seconds when it is slow or unreachable), so it only
// ever runs on a lookup thread of HostAddressCache.
using HostResolver = std::function<std::optional<std::vector<SocketAddress>>(const std::string& hostName)>;

// The system's resolver (getaddrinfo), IPv4 and IPv6 stream addresses.
std::optional<std::vector<SocketAddress>> resolveWithSystem(const std::string& hostName);

// What the process knows of host names' addresses, for reachability checks that must never
// wait on a name lookup (the app checks the network on the main thread before its calls).
//
// lookup() answers at once from what is known and, when nothing is known or the answer is
// older than `freshSeconds` (counted from the start of the lookup that gave it), starts a
// lookup in the background; until it ends, the previous answer stands (or Unknown for a
// name never resolved). There is at most one lookup per name
// at a time, each on a thread of its own so a slow name service never holds up the worker
// pool's picture loads. Ages are read on the shared clock (Clock.h).
//
// Any thread may call it. Lookup threads outlive nothing they need: they share the cache's
// state, and an answer that arrives after clear() or a resolver change is dropped.
class HostAddressCache {
public:
    static constexpr double freshSeconds = 10;

    enum class State { Unknown, Resolved, Failed };
    struct Answer {
        State state = State::Unknown;
        std::vector<SocketAddress> addresses; // when Resolved
    };

    explicit HostAddressCache(HostResolver resolver = resolveWithSystem);
    ~HostAddressCache();
    HostAddressCache(const HostAddressCache&) = delete;
    HostAddressCache& operator=(const HostAddressCache&) = delete;

    // The process's cache, used by the reachability flags.
    static HostAddressCache& shared();

    // What is known of `hostName` now; starts a lookup when the answer is missing or stale.
    Answer lookup(const std::string& hostName);
    // Starts a lookup unless a fresh answer is known or one is already running: call it as
    // soon as a name is known that will be checked later.
    void prefetch(const std::string& hostName);

    // Forgets every answer and uses `resolver` from now on.
    void reset(HostResolver resolver);
    // Waits up to `seconds` for the lookups started since the last reset to end (tests).
    bool waitUntilIdle(double seconds);

private:
    struct Shared;
    void startLookupLocked(const std::string& hostName, double now);

    std::shared_ptr<Shared> shared_;
};

// Gives the shared cache `resolver` and a clean slate for the lifetime of the guard, then
// the system resolver and a clean slate again (tests: slow, failing or counting resolvers).
// Ending the scope waits (up to 30 s) for its lookups to end, so the resolver may refer to
// the test's own objects; a test that holds its resolver on purpose releases it first.
class HostResolverScope {
public:
    explicit HostResolverScope(HostResolver resolver);
    ~HostResolverScope();
    HostResolverScope(const HostResolverScope&) = delete;
    HostResolverScope& operator=(const HostResolverScope&) = delete;
};

} // namespace tendril::platform
