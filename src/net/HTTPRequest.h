#pragma once

#include "net/HTTPRequestError.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Encoding.h"
#include "platform/net/HttpStream.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tendril {

class HTTPRequest;

// Receives a request's outcome on the main thread. Not retained by the request: a delegate
// that goes away first must call clearDelegatesAndCancel() on its requests.
class HTTPRequestDelegate {
public:
    virtual ~HTTPRequestDelegate() = default;
    virtual void requestFinished(HTTPRequest& request) { (void)request; }
    virtual void requestFailed(HTTPRequest& request) { (void)request; }
};

// One HTTP exchange: configure, start once, then read the reply.
//
// Requests are shared objects (create them with requestWithURL) because a running request
// keeps itself alive until its callback has been delivered. Configure a request on one
// thread before starting it. After it completes, the reply may be read from any thread.
//
// Callbacks: the finished or failed selector when one is set, else the delegate's
// requestFinished / requestFailed. They run on the main thread: at once when the request
// completes there, otherwise posted to RunLoop::main() without waiting.
// clearDelegatesAndCancel() takes the request's cancel lock, under which callbacks are
// also delivered, so once it returns no callback of this request will run.
//
// The engine follows redirects, inflates gzip replies and times out on inactivity itself;
// the platform's HttpStream only moves bytes, shares cookies and keeps connections alive.
class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    using Selector = std::function<void(HTTPRequest&)>;
    using HeaderList = platform::HeaderList;

    static std::shared_ptr<HTTPRequest> requestWithURL(std::string url);
    explicit HTTPRequest(std::string url);
    virtual ~HTTPRequest();
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    // The class default for timeOutSeconds.
    static constexpr double defaultTimeOutSeconds = 10;
    // Reply bodies above this, and gzip replies that inflate beyond it, fail the request.
    static constexpr std::size_t defaultMaxResponseBytes = platform::defaultMaxResponseBytes;

    // The target; after redirects, the URL that answered.
    const std::string& url() const { return url_; }
    const std::string& originalURL() const { return originalURL_; }

    const std::string& requestMethod() const { return requestMethod_; }
    void setRequestMethod(std::string method) { requestMethod_ = std::move(method); }
    const HeaderList& requestHeaders() const { return requestHeaders_; }
    // A later value for the same name (compared case-insensitively) replaces the earlier.
    void addRequestHeader(const std::string& name, std::string value);

    double timeOutSeconds() const { return timeOutSeconds_; }
    // Inactivity limit; 0 or less disables it.
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }

    bool shouldAttemptPersistentConnection() const { return shouldAttemptPersistentConnection_; }
    void setShouldAttemptPersistentConnection(bool value) { shouldAttemptPersistentConnection_ = value; }
    double persistentConnectionTimeoutSeconds() const { return persistentConnectionTimeoutSeconds_; }
    void setPersistentConnectionTimeoutSeconds(double seconds) {
        persistentConnectionTimeoutSeconds_ = seconds;
    }
    bool shouldRedirect() const { return shouldRedirect_; }
    void setShouldRedirect(bool value) { shouldRedirect_ = value; }
    bool allowCompressedResponse() const { return allowCompressedResponse_; }
    void setAllowCompressedResponse(bool value) { allowCompressedResponse_ = value; }
    bool shouldWaitToInflateCompressedResponses() const { return shouldWaitToInflateCompressedResponses_; }
    void setShouldWaitToInflateCompressedResponses(bool value) {
        shouldWaitToInflateCompressedResponses_ = value;
    }
    platform::TextEncoding defaultResponseEncoding() const { return defaultResponseEncoding_; }
    void setDefaultResponseEncoding(platform::TextEncoding encoding) { defaultResponseEncoding_ = encoding; }
    bool useCookiePersistence() const { return useCookiePersistence_; }
    void setUseCookiePersistence(bool value) { useCookiePersistence_ = value; }
    // Kept for completeness: the engine has no authentication dialogs, so there are no
    // credentials to reuse.
    bool useSessionPersistence() const { return useSessionPersistence_; }
    void setUseSessionPersistence(bool value) { useSessionPersistence_ = value; }
    bool validatesSecureCertificate() const { return validatesSecureCertificate_; }
    void setValidatesSecureCertificate(bool value) { validatesSecureCertificate_ = value; }
    std::size_t maxResponseBytes() const { return maxResponseBytes_; }
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }
    std::size_t maxInflatedBytes() const { return maxInflatedBytes_; }
    void setMaxInflatedBytes(std::size_t bytes) { maxInflatedBytes_ = bytes; }

    // A raw body for requests that are not forms; FormDataRequest builds its own.
    void setPostBody(platform::Bytes body);

    HTTPRequestDelegate* delegate() const;
    void setDelegate(HTTPRequestDelegate* delegate);
    void setDidFinishSelector(Selector selector);
    void setDidFailSelector(Selector selector);

    // Runs on the calling thread and returns when complete. On the main thread the main
    // run loop keeps serving posted tasks (private mode) while the request runs.
    void startSynchronous();
    // Queues the request on the shared queue (at most 4 run at once).
    void startAsynchronous();
    // Fails the request with code 4 (the failed callback still comes).
    void cancel();
    void clearDelegatesAndCancel();

    bool isComplete() const { return complete_.load(); }
    bool isCancelled() const { return cancelled_.load(); }
    bool isSynchronous() const { return synchronous_; }

    int responseStatusCode() const { return responseStatusCode_; }
    const std::optional<HeaderList>& responseHeaders() const { return responseHeaders_; }
    // First reply header of that name (case-insensitive).
    std::optional<std::string> responseHeader(const std::string& name) const;
    // The reply body, inflated on first read when it came gzip-compressed. None when there
    // was no reply, or when inflation failed (error() then tells why).
    const std::optional<platform::Bytes>& responseData();
    // responseData decoded with the reply's charset, else defaultResponseEncoding.
    std::optional<std::string> responseString();
    platform::TextEncoding responseEncoding() const { return responseEncoding_; }
    std::optional<HTTPRequestError> error() const;

    // The User-Agent sent when none was set: "Name version (model; system version; locale)".
    static std::string defaultUserAgentString();

protected:
    // Called once, on the running thread, before the first byte is sent. Subclasses build
    // their body and headers here; an error fails the request without sending anything.
    virtual std::optional<HTTPRequestError> buildPostBody() { return std::nullopt; }
    void setPostBodyFile(std::filesystem::path file, bool removeWhenDone);

private:
    friend class HTTPRequestQueue;

    static std::string makeUserAgent();
    void run();
    void buildRequestHeaders();
    std::optional<HTTPRequestError> exchange();
    void finish(std::optional<HTTPRequestError> failure);
    void deliverCallback(bool failed);
    std::optional<HTTPRequestError> inflateIfNeeded();
    void removeTemporaryBodyFile();

    // Configuration.
    std::string url_;
    std::string originalURL_;
    std::string requestMethod_ = "GET";
    HeaderList requestHeaders_;
    double timeOutSeconds_ = defaultTimeOutSeconds;
    bool shouldAttemptPersistentConnection_ = true;
    double persistentConnectionTimeoutSeconds_ = 60;
    bool shouldRedirect_ = true;
    bool allowCompressedResponse_ = true;
    bool shouldWaitToInflateCompressedResponses_ = true;
    platform::TextEncoding defaultResponseEncoding_ = platform::TextEncoding::Latin1;
    bool useCookiePersistence_ = true;
    bool useSessionPersistence_ = true;
    bool validatesSecureCertificate_ = true;
    std::size_t maxResponseBytes_ = defaultMaxResponseBytes;
    std::size_t maxInflatedBytes_ = defaultMaxResponseBytes;
    std::optional<platform::Bytes> postBody_;
    std::optional<std::filesystem::path> postBodyFile_;
    bool removePostBodyFile_ = false;

    // Callbacks and cancellation, under the cancel lock.
    mutable std::recursive_mutex cancelLock_;
    HTTPRequestDelegate* delegate_ = nullptr;
    Selector didFinishSelector_;
    Selector didFailSelector_;
    platform::HttpStream* stream_ = nullptr; // while bytes move, so cancel can wake it
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> complete_{false};
    bool synchronous_ = false;

    // Reply.
    int responseStatusCode_ = 0;
    std::optional<HeaderList> responseHeaders_;
    platform::TextEncoding responseEncoding_ = platform::TextEncoding::Latin1;
    mutable std::mutex replyLock_; // responseData_ inflation and error_
    std::optional<platform::Bytes> responseData_;
    bool compressed_ = false;
    std::optional<HTTPRequestError> error_;
};

} // namespace tendril
