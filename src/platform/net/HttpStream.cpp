#include "platform/net/HttpStream.h"

#include "platform/net/HttpSession.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace tendril::platform {

// The progress and seek callbacks are declared with std::int64_t in the header, which
// does not include libcurl's.
static_assert(std::is_same_v<curl_off_t, std::int64_t>);

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool isCertificateError(CURLcode code) {
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE: return true;
    default: return false;
    }
}

std::string trim(std::string_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    while (end > start &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return std::string(text.substr(start, end - start));
}

} // namespace

// A multi and an easy handle. Making them costs more than a small loopback exchange (the
// multi opens a wake-up socket pair), so each thread keeps one pair and lends it to its
// streams; a stream started while the pair is lent (a synchronous request made from a
// task run during another one) gets a pair of its own, as does one without cookies.
struct HandlePair {
    std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
    std::unique_ptr<CURL, EasyDeleter> easy{curl_easy_init()};
    bool lent = false;
};

struct HttpStream::Transfer {
    HandlePair* pair = nullptr;
    std::unique_ptr<HandlePair> owned;
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    std::unique_ptr<std::FILE, FileCloser> bodyFile;
    char errorText[CURL_ERROR_SIZE] = {};
};

HttpStream::HttpStream(HttpStreamRequest request)
    : request_(std::move(request)), transfer_(std::make_unique<Transfer>()) {
    HttpSession& session = HttpSession::shared();
    thread_local HandlePair threadPair;
    // libcurl keeps a handle's cookie engine on through a reset, so a request kept away
    // from the cookie store never borrows the (cookie-enabled) thread pair.
    if (!threadPair.lent && request_.useCookies) {
        threadPair.lent = true;
        transfer_->pair = &threadPair;
        curl_easy_reset(threadPair.easy.get());
    } else {
        transfer_->owned = std::make_unique<HandlePair>();
        transfer_->pair = transfer_->owned.get();
    }
    curl_easy_setopt(transfer_->pair->easy.get(), CURLOPT_SHARE, session.handle());
    lastActivity_ = steadySeconds();
}

HttpStream::~HttpStream() {
    HandlePair* pair = transfer_->pair;
    curl_multi_remove_handle(pair->multi.get(), pair->easy.get());
    // Forget this stream's settings (callbacks point at it) before the pair is lent again.
    // libcurl's reset drops the list of cookie file names without freeing it; emptying the
    // list first frees it (the shared cookies themselves stay).
    curl_easy_setopt(pair->easy.get(), CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
    curl_easy_reset(pair->easy.get());
    if (!transfer_->owned) pair->lent = false;
}

double HttpStream::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HttpStream::touch() { lastActivity_ = steadySeconds(); }

void HttpStream::wakeUp() { curl_multi_wakeup(transfer_->pair->multi.get()); }

std::size_t HttpStream::onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* stream = static_cast<HttpStream*>(context);
    std::size_t length = size * count;
    if (stream->response_.body.size() + length > stream->request_.maxResponseBytes) {
        stream->tooLarge_ = true;
        return 0; // libcurl stops the transfer with a write error
    }
    stream->response_.body.append(data, length);
    stream->received_ += length;
    stream->touch();
    return length;
}

std::size_t HttpStream::onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* stream = static_cast<HttpStream*>(context);
    std::size_t length = size * count;
    std::string_view line(data, length);
    stream->touch();
    if (line.starts_with("HTTP/")) {
        // A new reply head (after a 100 Continue or a followed redirect) replaces the last.
        stream->response_.headers.clear();
        return length;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return length;
    stream->response_.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return length;
}

std::size_t HttpStream::onRead(char* buffer, std::size_t size, std::size_t count, void* context) {
    auto* stream = static_cast<HttpStream*>(context);
    std::size_t length = std::fread(buffer, 1, size * count, stream->transfer_->bodyFile.get());
    if (length == 0 && std::ferror(stream->transfer_->bodyFile.get()) != 0) {
        stream->readFailed_ = true;
        return CURL_READFUNC_ABORT;
    }
    return length;
}

// libcurl rewinds the body when it resends it, e.g. after a kept-alive connection turned
// out to be closed by the server.
int HttpStream::onSeek(void* context, std::int64_t offset, int origin) {
    auto* stream = static_cast<HttpStream*>(context);
    if (std::fseek(stream->transfer_->bodyFile.get(), static_cast<long>(offset), origin) != 0)
        return CURL_SEEKFUNC_FAIL;
    return CURL_SEEKFUNC_OK;
}

int HttpStream::onProgress(void* context, std::int64_t, std::int64_t downNow, std::int64_t upTotal,
                           std::int64_t upNow) {
    auto* stream = static_cast<HttpStream*>(context);
    if (upTotal > 0) stream->toSend_ = static_cast<std::uint64_t>(upTotal);
    auto sent = static_cast<std::uint64_t>(upNow);
    if (sent != stream->sent_.load() || static_cast<std::uint64_t>(downNow) > stream->received_.load())
        stream->touch();
    stream->sent_ = sent;
    return 0;
}

std::variant<HttpStreamResponse, HttpStreamError> HttpStream::perform(const Tick& tick, double tickInterval) {
    CURL* easy = transfer_->pair->easy.get();
    CURLM* multi = transfer_->pair->multi.get();
    const HttpStreamRequest& request = request_;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer_->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpStream::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpStream::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpStream::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, request.verifyCertificate ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, request.verifyCertificate ? 2L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, request.connectionMaxIdleSeconds);
    if (!request.reuseConnection) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    // An empty name enables the cookie engine on the shared store without reading a file.
    if (request.useCookies) curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    if (request.followRedirects) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects);
    }

    curl_slist* headerList = nullptr;
    auto appendHeader = [&headerList](const std::string& line) {
        curl_slist* grown = curl_slist_append(headerList, line.c_str());
        if (grown != nullptr) headerList = grown;
    };
    for (const auto& [name, value] : request.headers) {
        // A line break would start a header (or a request) of its own.
        if ((name + value).find_first_of("\r\n") != std::string::npos || name.empty()) continue;
        appendHeader(value.empty() ? name + ":" : name + ": " + value);
    }
    // A large body would otherwise wait for "100 Continue", which many servers never send.
    appendHeader("Expect:");
    transfer_->headers.reset(headerList);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

    const std::string& method = request.method;
    bool hasBody = request.body.has_value() || request.bodyFile.has_value();
    if (request.bodyFile) {
        std::error_code error;
        auto size = std::filesystem::file_size(*request.bodyFile, error);
        transfer_->bodyFile.reset(error ? nullptr : std::fopen(request.bodyFile->c_str(), "rb"));
        if (!transfer_->bodyFile)
            return HttpStreamError{HttpStreamFailure::CannotReadBody,
                                   "cannot read " + request.bodyFile->string()};
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &HttpStream::onRead);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &HttpStream::onSeek);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, this);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        toSend_ = size;
        if (method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        } else {
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        }
    } else if (request.body) {
        toSend_ = request.body->size();
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
    } else if (method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
    }
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && !hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method != "POST") {
        // The body mechanisms above imply POST (or PUT for a file); name the real method.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return HttpStreamError{HttpStreamFailure::Connection, "cannot start the transfer"};
    touch();

    Verdict verdict = Verdict::Continue;
    CURLcode result = CURLE_OK;
    bool finished = false;
    int timeoutMs = std::max(1, static_cast<int>(tickInterval * 1000));
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished) break;
        if (tick) {
            verdict = tick(*this);
            if (verdict != Verdict::Continue) break;
        }
        curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    }
    curl_multi_remove_handle(multi, easy);

    if (verdict == Verdict::Cancel) return HttpStreamError{HttpStreamFailure::Cancelled, "cancelled"};
    if (verdict == Verdict::TimeOut) return HttpStreamError{HttpStreamFailure::TimedOut, "timed out"};
    if (tooLarge_)
        return HttpStreamError{HttpStreamFailure::ResponseTooLarge,
                               "the reply is larger than " + std::to_string(request.maxResponseBytes) +
                                   " bytes"};
    if (readFailed_)
        return HttpStreamError{HttpStreamFailure::CannotReadBody,
                               "cannot read " + request.bodyFile->string()};
    if (result != CURLE_OK) {
        std::string message =
            transfer_->errorText[0] != '\0' ? transfer_->errorText : curl_easy_strerror(result);
        if (result == CURLE_URL_MALFORMAT || result == CURLE_UNSUPPORTED_PROTOCOL)
            return HttpStreamError{HttpStreamFailure::BadUrl, message};
        if (isCertificateError(result)) return HttpStreamError{HttpStreamFailure::Certificate, message};
        if (result == CURLE_READ_ERROR || result == CURLE_ABORTED_BY_CALLBACK)
            return HttpStreamError{HttpStreamFailure::CannotReadBody, message};
        return HttpStreamError{HttpStreamFailure::Connection, message};
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response_.statusCode);
    char* location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
        response_.redirectUrl = location;
    return std::move(response_);
}

} // namespace tendril::platform
