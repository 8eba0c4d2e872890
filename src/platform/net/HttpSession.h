#pragma once

#include <array>
#include <memory>
#include <mutex>

#include <curl/curl.h>

namespace tendril::platform {

// The process's one HTTP session: the shared cookie store, the cache of kept-alive
// connections, the DNS cache and TLS sessions, shared by every HttpStream on any thread.
// libcurl calls back into the session's locks from whichever thread runs a transfer.
//
// Made on first use by shared(), which also initialises libcurl once for the process, and
// kept until the process ends.
class HttpSession {
public:
    static HttpSession& shared();

    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // For attaching a transfer to the session (CURLOPT_SHARE).
    CURLSH* handle() const { return share_.get(); }

    // Forgets every cookie (sign-out, tests that need a clean store).
    void clearCookies();
    // How many cookies the store holds now.
    std::size_t cookieCount();

private:
    HttpSession();
    static void lockData(CURL* handle, curl_lock_data data, curl_lock_access access, void* session);
    static void unlockData(CURL* handle, curl_lock_data data, void* session);

    struct ShareDeleter {
        void operator()(CURLSH* share) const { curl_share_cleanup(share); }
    };
    std::unique_ptr<CURLSH, ShareDeleter> share_;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

} // namespace tendril::platform
