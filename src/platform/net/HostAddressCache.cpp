#include "platform/net/HostAddressCache.h"

#include "platform/foundation/Clock.h"

#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace tendril::platform {

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

double now() { return Clock::shared()->monotonicSeconds(); }

} // namespace

std::optional<std::vector<SocketAddress>> resolveWithSystem(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* raw = nullptr;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &raw) != 0) return std::nullopt;
    std::unique_ptr<addrinfo, AddrInfoDeleter> list(raw);
    std::vector<SocketAddress> addresses;
    for (addrinfo* entry = raw; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
        SocketAddress address;
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        addresses.push_back(address);
    }
    if (addresses.empty()) return std::nullopt;
    return addresses;
}

// Everything lookup threads touch lives here, shared with them, so a thread that ends after
// its cache (or the process's statics) is gone still finds it.
struct HostAddressCache::Shared {
    struct Entry {
        State state = State::Unknown;
        std::vector<SocketAddress> addresses;
        double answeredAt = 0;
        bool lookingUp = false;
    };

    std::mutex lock;
    std::condition_variable idle;
    HostResolver resolver;
    std::uint64_t generation = 0; // bumped by reset: answers of older lookups are dropped
    int running = 0;              // lookups of this generation
    std::map<std::string, Entry> entries;
};

HostAddressCache::HostAddressCache(HostResolver resolver) : shared_(std::make_shared<Shared>()) {
    shared_->resolver = std::move(resolver);
}

HostAddressCache::~HostAddressCache() = default;

HostAddressCache& HostAddressCache::shared() {
    static HostAddressCache cache;
    return cache;
}

HostAddressCache::Answer HostAddressCache::lookup(const std::string& hostName) {
    std::lock_guard guard(shared_->lock);
    startLookupLocked(hostName, now());
    const auto& entry = shared_->entries[hostName];
    return Answer{entry.state, entry.addresses};
}

void HostAddressCache::prefetch(const std::string& hostName) {
    std::lock_guard guard(shared_->lock);
    startLookupLocked(hostName, now());
}

void HostAddressCache::startLookupLocked(const std::string& hostName, double at) {
    auto& entry = shared_->entries[hostName];
    // A clock that went back (another clock installed) makes the answer's age unknown: stale.
    bool fresh =
        entry.state != State::Unknown && at >= entry.answeredAt && at - entry.answeredAt < freshSeconds;
    if (fresh || entry.lookingUp || !shared_->resolver) return;
    entry.lookingUp = true;
    ++shared_->running;
    try {
        // The answer's age counts from the start of its lookup, so the thread never reads the
        // clock (it may end while the process is tearing its statics down).
        std::thread([state = shared_, hostName, resolver = shared_->resolver,
                     generation = shared_->generation, at] {
            auto addresses = resolver(hostName);
            std::lock_guard guard(state->lock);
            if (generation != state->generation) return;
            auto& answered = state->entries[hostName];
            answered.lookingUp = false;
            answered.answeredAt = at;
            if (addresses && !addresses->empty()) {
                answered.state = State::Resolved;
                answered.addresses = std::move(*addresses);
            } else {
                answered.state = State::Failed;
                answered.addresses.clear();
            }
            --state->running;
            state->idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the answer stays as it was and the next call tries again.
        entry.lookingUp = false;
        --shared_->running;
    }
}

void HostAddressCache::reset(HostResolver resolver) {
    std::lock_guard guard(shared_->lock);
    shared_->resolver = std::move(resolver);
    ++shared_->generation;
    shared_->running = 0;
    shared_->entries.clear();
    shared_->idle.notify_all();
}

bool HostAddressCache::waitUntilIdle(double seconds) {
    std::unique_lock guard(shared_->lock);
    return shared_->idle.wait_for(guard, std::chrono::duration<double>(seconds),
                                  [this] { return shared_->running == 0; });
}

HostResolverScope::HostResolverScope(HostResolver resolver) {
    HostAddressCache::shared().reset(std::move(resolver));
}

HostResolverScope::~HostResolverScope() {
    // The test's resolver may refer to the test's own objects: let its lookups end first.
    HostAddressCache::shared().waitUntilIdle(30);
    HostAddressCache::shared().reset(resolveWithSystem);
}

} // namespace tendril::platform
