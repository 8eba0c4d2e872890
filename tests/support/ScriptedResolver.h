#pragma once

#include "platform/net/HostAddressCache.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tendril::testing {

// A name resolver a test controls, to install with platform::HostResolverScope (declare the
// scope after this object, so the scope ends first). It records the names it is asked, can
// hold lookups until released (a slow name service) and answers 127.0.0.1 or fails.
class ScriptedResolver {
public:
    platform::HostResolver resolver() {
        return [this](const std::string& name) { return resolve(name); };
    }

    void hold() {
        std::lock_guard guard(lock_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard guard(lock_);
            held_ = false;
        }
        changed_.notify_all();
    }
    void setResolves(bool resolves) {
        std::lock_guard guard(lock_);
        resolves_ = resolves;
    }
    std::vector<std::string> asked() const {
        std::lock_guard guard(lock_);
        return asked_;
    }
    // Lookups that returned.
    int answered() const {
        std::lock_guard guard(lock_);
        return answered_;
    }
    // Waits (a few seconds at most) until `count` lookups have started.
    bool waitUntilAsked(std::size_t count) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(5), [&] { return asked_.size() >= count; });
    }

private:
    std::optional<std::vector<platform::SocketAddress>> resolve(const std::string& name) {
        std::unique_lock guard(lock_);
        asked_.push_back(name);
        changed_.notify_all();
        changed_.wait_for(guard, std::chrono::seconds(20), [this] { return !held_; });
        ++answered_;
        if (!resolves_) return std::nullopt;
        platform::SocketAddress address;
        auto* ip = reinterpret_cast<sockaddr_in*>(&address.storage);
        ip->sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &ip->sin_addr);
        address.length = sizeof(sockaddr_in);
        return std::vector<platform::SocketAddress>{address};
    }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool held_ = false;
    bool resolves_ = true;
    int answered_ = 0;
    std::vector<std::string> asked_;
};

} // namespace tendril::testing
