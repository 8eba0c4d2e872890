#include "platform/net/HttpSession.h"

#include <cassert>

namespace tendril::platform {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

HttpSession& HttpSession::shared() {
    // curl_global_init is not thread-safe in every build of libcurl; the static's guarded
    // initialisation makes it run exactly once, before any transfer.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    assert(initialised);
    (void)initialised;
    // Never destroyed: threads keep libcurl handles attached to the session in
    // thread-local storage, and threads of other singletons (worker pools, the request
    // queue) may end after static destruction has begun.
    static HttpSession& session = *new HttpSession();
    return session;
}

HttpSession::HttpSession() : share_(curl_share_init()) {
    CURLSH* share = share_.get();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &HttpSession::lockData);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &HttpSession::unlockData);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

HttpSession::~HttpSession() = default;

void HttpSession::lockData(CURL*, curl_lock_data data, curl_lock_access, void* session) {
    static_cast<HttpSession*>(session)->locks_.at(static_cast<std::size_t>(data)).lock();
}

void HttpSession::unlockData(CURL*, curl_lock_data data, void* session) {
    static_cast<HttpSession*>(session)->locks_.at(static_cast<std::size_t>(data)).unlock();
}

void HttpSession::clearCookies() {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    curl_easy_setopt(easy.get(), CURLOPT_SHARE, share_.get());
    curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, "ALL");
}

std::size_t HttpSession::cookieCount() {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    curl_easy_setopt(easy.get(), CURLOPT_SHARE, share_.get());
    curl_slist* raw = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &raw);
    std::unique_ptr<curl_slist, SlistDeleter> list(raw);
    std::size_t count = 0;
    for (curl_slist* item = raw; item != nullptr; item = item->next) ++count;
    return count;
}

} // namespace tendril::platform
