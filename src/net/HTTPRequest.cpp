/*
 * Runs one HTTP exchange for a request and delivers its result. startSynchronous runs on the
 * caller's thread, while startAsynchronous hands the request to the shared queue. Either way run
 * checks for cancellation and the URL, calls the overridable buildPostBody, adds default headers
 * and then calls exchange. exchange follows redirects itself and stores the status, headers and
 * body. finish records any error, deletes a temporary body file and calls back on the main run
 * loop. cancelLock_ guards the delegate, the selectors and the live stream; replyLock_ guards the
 * body, the gzip flag and the error, which may be inflated later by responseData.
 */
#include "net/HTTPRequest.h"

#include "net/HTTPRequestQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/GzipInflate.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include <sys/utsname.h>

namespace tendril {

namespace {

// Compares byte by byte with C tolower, after checking that the lengths are equal.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

HTTPRequestError makeError(int code, std::string description,
                           std::optional<std::string> underlying = std::nullopt) {
    return HTTPRequestError{std::string(HTTPRequestErrorDomain), code, std::move(description),
                            std::move(underlying)};
}

HTTPRequestError cancelledError() {
    return makeError(RequestCancelledErrorType, "The request was cancelled");
}

// Stream failures map to request error codes; an oversized response and plain connection failures
// both become the generic connection failure.
HTTPRequestError errorForStream(const platform::HttpStreamError& failure) {
    using platform::HttpStreamFailure;
    switch (failure.failure) {
    case HttpStreamFailure::BadUrl:
        return makeError(UnableToCreateRequestErrorType, "Unable to create request (bad url?)",
                         failure.message);
    case HttpStreamFailure::Certificate:
        return makeError(ConnectionFailureErrorType,
                         failure.message + ": SSL problem (possibly a bad/expired/self-signed certificate)",
                         failure.message);
    case HttpStreamFailure::Cancelled: return cancelledError();
    case HttpStreamFailure::TimedOut: return makeError(RequestTimedOutErrorType, "The request timed out");
    case HttpStreamFailure::CannotReadBody:
        return makeError(InternalErrorWhileBuildingRequestType, "Unable to create read stream",
                         failure.message);
    case HttpStreamFailure::ResponseTooLarge:
    case HttpStreamFailure::Connection: break;
    }
    return makeError(ConnectionFailureErrorType, "A connection failure occurred", failure.message);
}

bool isHttpUrl(std::string_view url) {
    std::string lower = lowercase(url.substr(0, 8));
    std::size_t schemeEnd = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    return schemeEnd != 0 && url.size() > schemeEnd && url[schemeEnd] != '/';
}

// "text/html; charset=GBK" → "GBK"
std::optional<std::string> charsetOf(std::string_view contentType) {
    // Per-byte lower-casing keeps the length, so the offset found in `lower` also points into the
    // original text and the value keeps its case.
    std::string lower = lowercase(contentType);
    auto at = lower.find("charset=");
    if (at == std::string::npos) return std::nullopt;
    std::string value(contentType.substr(at + 8));
    // Only the text up to the next ';' is kept, and quotes and blanks are then removed:
    // `text/html; charset="utf-8"; q` gives utf-8.
    value = value.substr(0, value.find(';'));
    value.erase(std::remove_if(value.begin(), value.end(),
                               [](char c) { return c == '"' || c == '\'' || c == ' ' || c == '\t'; }),
                value.end());
    if (value.empty()) return std::nullopt;
    return value;
}

std::string localeIdentifier() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string locale(value);
        // The codeset and modifier are cut off: "zh_CN.UTF-8" gives "zh_CN".
        locale = locale.substr(0, locale.find_first_of(".@"));
        // "C", "POSIX" or a value that is empty once cut stops the search: later variables are not
        // tried, and the result is en_US.
        if (locale == "C" || locale == "POSIX" || locale.empty()) break;
        return locale;
    }
    return "en_US";
}

} // namespace

std::shared_ptr<HTTPRequest> HTTPRequest::requestWithURL(std::string url) {
    return std::make_shared<HTTPRequest>(std::move(url));
}

// Both start as the given URL; url_ moves on each redirect, while originalURL_ keeps the first
// one.
HTTPRequest::HTTPRequest(std::string url) : url_(url), originalURL_(std::move(url)) {}

// A temporary body file that is still owned is deleted even if the request never finished.
HTTPRequest::~HTTPRequest() { removeTemporaryBodyFile(); }

// Matching is case-insensitive; a replaced header keeps its position and its first spelling, and
// only its value changes.
void HTTPRequest::addRequestHeader(const std::string& name, std::string value) {
    for (auto& [existing, existingValue] : requestHeaders_) {
        if (equalsIgnoringCase(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    requestHeaders_.emplace_back(name, std::move(value));
}

void HTTPRequest::setPostBody(platform::Bytes body) { postBody_ = std::move(body); }

// A file body replaces any in-memory body; with `removeWhenDone`, removeTemporaryBodyFile deletes
// the file.
void HTTPRequest::setPostBodyFile(std::filesystem::path file, bool removeWhenDone) {
    postBody_.reset();
    postBodyFile_ = std::move(file);
    removePostBodyFile_ = removeWhenDone;
}

void HTTPRequest::removeTemporaryBodyFile() {
    // The flag is cleared after the first removal, so later calls from finish, a redirect or the
    // destructor do nothing.
    if (!removePostBodyFile_ || !postBodyFile_) return;
    std::error_code ignored;
    // Removal errors are ignored; the path stays recorded, but it is no longer treated as owned.
    std::filesystem::remove(*postBodyFile_, ignored);
    removePostBodyFile_ = false;
}

HTTPRequestDelegate* HTTPRequest::delegate() const {
    // The delegate and the selectors are read and written under cancelLock_, the same lock
    // deliverCallback holds while calling back.
    std::lock_guard guard(cancelLock_);
    return delegate_;
}

void HTTPRequest::setDelegate(HTTPRequestDelegate* delegate) {
    std::lock_guard guard(cancelLock_);
    delegate_ = delegate;
}

void HTTPRequest::setDidFinishSelector(Selector selector) {
    std::lock_guard guard(cancelLock_);
    didFinishSelector_ = std::move(selector);
}

void HTTPRequest::setDidFailSelector(Selector selector) {
    std::lock_guard guard(cancelLock_);
    didFailSelector_ = std::move(selector);
}

std::string HTTPRequest::defaultUserAgentString() {
    // The bundle's information values and the system do not change while we run.
    static const std::string agent = makeUserAgent();
    return agent;
}

std::string HTTPRequest::makeUserAgent() {
    platform::Bundle& bundle = platform::Bundle::main();
    std::string name = bundle.displayName();
    // Without a display name the agent is empty, and buildRequestHeaders then sends no User-Agent.
    if (name.empty()) return {};
    std::string shortVersion = bundle.shortVersion();
    std::string build = bundle.bundleVersion();
    std::string version;
    // Name "App" with version "2.1" and build "305" gives "App 2.1 rv:305 (…)"; when the two are
    // equal, or one is empty, only one of them is shown.
    if (!shortVersion.empty() && !build.empty() && shortVersion != build) {
        version = shortVersion + " rv:" + build;
    } else {
        version = shortVersion.empty() ? build : shortVersion;
    }
    utsname system{};
    std::string systemName = "Linux";
    std::string systemVersion;
    std::string model = "PC";
    if (uname(&system) == 0) {
        systemName = system.sysname;
        systemVersion = system.release;
        model = system.machine;
    }
    return name + " " + version + " (" + model + "; " + systemName + " " + systemVersion + "; " +
           localeIdentifier() + ")";
}

void HTTPRequest::startSynchronous() {
    // finish uses shared_from_this, so the request must already be owned by a shared_ptr.
    assert(!weak_from_this().expired() && "create requests with requestWithURL");
    // exchange makes only the first start count; any later start of the same request is ignored.
    if (started_.exchange(true)) return;
    synchronous_ = true;
    run();
}

void HTTPRequest::startAsynchronous() {
    assert(!weak_from_this().expired() && "create requests with requestWithURL");
    if (started_.exchange(true)) return;
    // The queue is handed a shared_ptr, which keeps the request alive while it waits and runs.
    HTTPRequestQueue::shared().add(shared_from_this());
}

void HTTPRequest::cancel() {
    std::lock_guard guard(cancelLock_);
    // A completed request keeps its result; a cancel after completion changes nothing.
    if (complete_) return;
    cancelled_ = true;
    // A live stream is woken so that it can see cancelled_ in its progress callback.
    if (stream_ != nullptr) stream_->wakeUp();
}

void HTTPRequest::clearDelegatesAndCancel() {
    std::lock_guard guard(cancelLock_);
    delegate_ = nullptr;
    didFinishSelector_ = nullptr;
    didFailSelector_ = nullptr;
    cancel();
}

void HTTPRequest::run() {
    // Each early exit still goes through finish, so a failed start also reaches the delegate.
    if (cancelled_) return finish(cancelledError());
    if (!isHttpUrl(url_))
        return finish(makeError(UnableToCreateRequestErrorType, "Unable to create request (bad url?)"));
    if (auto failure = buildPostBody()) return finish(std::move(failure));
    buildRequestHeaders();
    finish(exchange());
}

void HTTPRequest::buildRequestHeaders() {
    // Extra headers win over the engine's own, so they are only filled in when absent.
    auto has = [this](std::string_view name) {
        return std::any_of(requestHeaders_.begin(), requestHeaders_.end(),
                           [name](const auto& header) { return equalsIgnoringCase(header.first, name); });
    };
    HeaderList built;
    if (!has("User-Agent")) {
        std::string agent = defaultUserAgentString();
        if (!agent.empty()) built.emplace_back("User-Agent", std::move(agent));
    }
    if (allowCompressedResponse_ && !has("Accept-Encoding")) built.emplace_back("Accept-Encoding", "gzip");
    // Defaults go in front of the caller's headers; a caller's User-Agent or Accept-Encoding, in
    // any case, stops the default from being added.
    requestHeaders_.insert(requestHeaders_.begin(), built.begin(), built.end());
}

std::optional<HTTPRequestError> HTTPRequest::exchange() {
    const bool onMainLoop = platform::RunLoop::main().isCurrentThread();
    for (int redirects = 0;; ++redirects) {
        platform::HttpStreamRequest request;
        request.method = requestMethod_;
        request.url = url_;
        request.headers = requestHeaders_;
        request.body = postBody_;
        request.bodyFile = postBodyFile_;
        request.useCookies = useCookiePersistence_;
        request.reuseConnection = shouldAttemptPersistentConnection_;
        // The idle time is never below one second, even when the timeout setting is 0 or negative.
        request.connectionMaxIdleSeconds =
            std::max(1L, static_cast<long>(persistentConnectionTimeoutSeconds_));
        request.verifyCertificate = validatesSecureCertificate_;
        request.maxResponseBytes = maxResponseBytes_;

        platform::HttpStream stream(std::move(request));
        {
            std::lock_guard guard(cancelLock_);
            // Checking cancelled_ and publishing stream_ under the same lock as cancel means a
            // cancel either sees this stream or stops it before it starts.
            if (cancelled_) return cancelledError();
            stream_ = &stream;
        }
        const double limit = timeOutSeconds_;
        auto outcome = stream.perform([this, limit, onMainLoop](const platform::HttpStream& running) {
            if (cancelled_) return platform::HttpStream::Verdict::Cancel;
            if (limit > 0) {
                // Sending a body can stall on the far end's reading; allow it half again.
                double allowed = running.isSendingBody() ? limit * 1.5 : limit;
                if (platform::HttpStream::steadySeconds() - running.lastActivity() > allowed)
                    return platform::HttpStream::Verdict::TimeOut;
            }
            // On the main thread, pending tasks in the private mode are run during the exchange,
            // so posted work is not held up by a synchronous request.
            if (onMainLoop) platform::RunLoop::main().runPending(platform::RunLoopMode::Private);
            return platform::HttpStream::Verdict::Continue;
        });
        {
            std::lock_guard guard(cancelLock_);
            stream_ = nullptr;
        }
        if (auto* failure = std::get_if<platform::HttpStreamError>(&outcome)) return errorForStream(*failure);
        auto& reply = std::get<platform::HttpStreamResponse>(outcome);

        int status = static_cast<int>(reply.statusCode);
        // 301, 302, 303 and 307 are followed only when redirects are enabled and the reply names a
        // non-empty target.
        bool redirect = shouldRedirect_ &&
                        (status == 301 || status == 302 || status == 303 || status == 307) &&
                        reply.redirectUrl && !reply.redirectUrl->empty();
        if (redirect) {
            // redirects counts hops already followed, so five redirects are followed and the sixth
            // one fails the request.
            if (redirects == 5)
                return makeError(TooMuchRedirectionErrorType,
                                 "The request failed because it redirected too many times");
            url_ = *reply.redirectUrl;
            // Except on 307, the method becomes GET, the body is dropped and every header but
            // User-Agent and Accept is removed. A temporary body file is deleted before its path
            // is forgotten.
            if (status != 307) {
                requestMethod_ = "GET";
                postBody_.reset();
                removeTemporaryBodyFile();
                postBodyFile_.reset();
                std::erase_if(requestHeaders_, [](const auto& header) {
                    return !equalsIgnoringCase(header.first, "User-Agent") &&
                           !equalsIgnoringCase(header.first, "Accept");
                });
            }
            continue;
        }

        responseStatusCode_ = status;
        // The default encoding holds unless a charset in Content-Type names an encoding the
        // platform knows.
        responseEncoding_ = defaultResponseEncoding_;
        responseHeaders_ = std::move(reply.headers);
        if (auto type = responseHeader("Content-Type")) {
            if (auto charset = charsetOf(*type)) {
                if (auto encoding = platform::encodingFromIanaName(*charset)) responseEncoding_ = *encoding;
            }
        }
        auto contentEncoding = responseHeader("Content-Encoding");
        {
            std::lock_guard guard(replyLock_);
            // A substring match also accepts values such as "x-gzip", in any case.
            compressed_ = contentEncoding && lowercase(*contentEncoding).find("gzip") != std::string::npos;
            responseData_ = std::move(reply.body);
        }
        // When inflation is deferred, the body stays compressed until responseData is first read.
        if (!shouldWaitToInflateCompressedResponses_) return inflateIfNeeded();
        return std::nullopt;
    }
}

std::optional<HTTPRequestError> HTTPRequest::inflateIfNeeded() {
    std::lock_guard guard(replyLock_);
    if (!compressed_ || !responseData_) return std::nullopt;
    auto inflated = platform::inflateGzip(*responseData_, maxInflatedBytes_);
    // The flag is cleared whether inflation works or not, so a failed inflation is never retried.
    compressed_ = false;
    if (auto* bytes = std::get_if<platform::Bytes>(&inflated)) {
        responseData_ = std::move(*bytes);
        return std::nullopt;
    }
    // A body that fails to inflate is dropped, and the inflater's code appears in the error text.
    responseData_.reset();
    return makeError(CompressionError, "Decompression of data failed with code " +
                                           std::to_string(static_cast<short>(std::get<int>(inflated))));
}

void HTTPRequest::finish(std::optional<HTTPRequestError> failure) {
    bool failed = failure.has_value();
    // Cancellations are not logged; every other failure is logged with the URL it was sent to.
    if (failure && failure->code != RequestCancelledErrorType)
        platform::logInfo("request to ", url_, " failed: ", failure->localizedDescription);
    {
        std::lock_guard guard(replyLock_);
        error_ = std::move(failure);
        // A failed request has no body to inflate, so a later responseData does not try.
        if (failed) compressed_ = false;
    }
    removeTemporaryBodyFile();
    complete_ = true;
    // Callbacks always run on the main run loop: directly when already on it, otherwise in a
    // posted task that holds a shared_ptr so the request outlives the hop.
    if (platform::RunLoop::main().isCurrentThread()) {
        deliverCallback(failed);
    } else {
        platform::RunLoop::main().post(
            [self = shared_from_this(), failed] { self->deliverCallback(failed); });
    }
}

void HTTPRequest::deliverCallback(bool failed) {
    std::lock_guard guard(cancelLock_);
    // Copies, so a callback may clear or replace them while it runs.
    Selector selector = failed ? didFailSelector_ : didFinishSelector_;
    // A selector takes precedence; the delegate is only used when no selector is set for this
    // outcome.
    if (selector) {
        selector(*this);
    } else if (delegate_ != nullptr) {
        if (failed) {
            delegate_->requestFailed(*this);
        } else {
            delegate_->requestFinished(*this);
        }
    }
}

std::optional<std::string> HTTPRequest::responseHeader(const std::string& name) const {
    // Before a response there are no headers; otherwise the first case-insensitive match is
    // returned.
    if (!responseHeaders_) return std::nullopt;
    for (const auto& [key, value] : *responseHeaders_) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

const std::optional<platform::Bytes>& HTTPRequest::responseData() {
    // A failed inflation replaces the stored error, so error() reports it from then on.
    if (auto failure = inflateIfNeeded()) {
        std::lock_guard guard(replyLock_);
        error_ = std::move(failure);
    }
    // Settled from here on: the body only changes once, when it is inflated.
    return responseData_;
}

std::optional<std::string> HTTPRequest::responseString() {
    const auto& data = responseData();
    if (!data) return std::nullopt;
    // The body is decoded with the encoding chosen from the reply's charset, or the default when
    // there was none.
    return platform::decodeText(*data, responseEncoding_);
}

std::optional<HTTPRequestError> HTTPRequest::error() const {
    // The error is copied under replyLock_, because responseData can replace it from another
    // thread.
    std::lock_guard guard(replyLock_);
    return error_;
}

} // namespace tendril
