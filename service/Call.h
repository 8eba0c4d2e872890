#pragma once

#include "ServiceContext.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct MultipartFormData;
} // namespace httplib

namespace tendril::service {

// One API call as a handler sees it: the form fields (URL-encoded or multipart, looked up
// by name only), the signed-in user the session belongs to, and the shared state.
class Call {
public:
    Call(const httplib::Request& request, ServiceContext& context);

    ServiceContext& context;
    Sqlite& db;
    // The user the "sid" belongs to; 0 for calls made before signing in.
    std::int64_t viewer = 0;

    bool has(std::string_view name) const;
    // A text field; empty when missing.
    std::string field(std::string_view name) const;
    // A field read as a whole decimal number; none when missing or not a number.
    std::optional<std::int64_t> number(std::string_view name) const;
    // A file part of a multipart form; none when missing or empty.
    const httplib::MultipartFormData* file(std::string_view name) const;

    // Runs slow work that touches no shared state (password hashing) with the context's
    // lock released, so one sign-in does not stall every other call. Whatever was read
    // before may have changed when it returns.
    template <typename Work> auto unlocked(Work work) {
        struct Relock {
            std::unique_lock<std::mutex>* lock;
            ~Relock() {
                if (lock) lock->lock();
            }
        } relock{lock_ && lock_->owns_lock() ? lock_ : nullptr};
        if (relock.lock) relock.lock->unlock();
        return work();
    }
    void setLock(std::unique_lock<std::mutex>* lock) { lock_ = lock; }

private:
    const httplib::Request& request_;
    std::unique_lock<std::mutex>* lock_ = nullptr;
};

std::optional<std::int64_t> parseId(std::string_view text);

} // namespace tendril::service
