#pragma once

#include "platform/foundation/Bytes.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tendril::platform {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Replies larger than this fail instead of filling memory; photos stay well below it.
inline constexpr std::size_t defaultMaxResponseBytes = 64u * 1024u * 1024u;

struct HttpStreamRequest {
    std::string method = "GET";
    std::string url;
    // Sent as given and in this order. An empty value removes a header libcurl would add
    // by itself ("Accept", "Content-Type"). A header with a line break is dropped.
    HeaderList headers;
    // The body, from memory or, when `bodyFile` is set, streamed from that file.
    std::optional<Bytes> body;
    std::optional<std::filesystem::path> bodyFile;

    bool useCookies = true;      // send and store cookies through the session's store
    bool reuseConnection = true; // take and leave a kept-alive connection in the cache
    long connectionMaxIdleSeconds = 60;
    bool verifyCertificate = true;
    // Left to the caller by default: the request engine follows redirects itself; plain
    // loads let libcurl do it. Bodies always arrive as sent: whoever asks for gzip inflates
    // (platform/net/GzipInflate.h), so every reply is read by the same decoder.
    bool followRedirects = false;
    long maxRedirects = 5;
    std::size_t maxResponseBytes = defaultMaxResponseBytes;
};

struct HttpStreamResponse {
    long statusCode = 0;
    HeaderList headers; // of the final reply, in arrival order
    Bytes body;
    // The Location resolved against the request URL, when the reply carries one.
    std::optional<std::string> redirectUrl;
};

enum class HttpStreamFailure {
    BadUrl,
    Connection,
    Certificate,
    Cancelled, // the tick asked to stop
    TimedOut,  // the tick asked to stop for lack of activity
    ResponseTooLarge,
    CannotReadBody, // the body file vanished or could not be read
};

struct HttpStreamError {
    HttpStreamFailure failure;
    std::string message; // libcurl's description, for the log and underlying errors
};

// One HTTP exchange over the shared session, run on the calling thread.
//
// perform() drives the transfer and calls `tick` at least every `tickInterval` seconds and
// after bytes move; the tick may run other work (a run loop's posted tasks) and decides
// whether to go on. wakeUp() may be called from any thread to make perform() tick at
// once (a cancel). Bytes moved and the time of the last activity can be read from any
// thread while the transfer runs.
class HttpStream {
public:
    enum class Verdict { Continue, Cancel, TimeOut };
    using Tick = std::function<Verdict(const HttpStream&)>;

    explicit HttpStream(HttpStreamRequest request);
    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    // Either the reply (any HTTP status) or why there is none.
    std::variant<HttpStreamResponse, HttpStreamError> perform(const Tick& tick = {},
                                                              double tickInterval = 0.01);
    void wakeUp();

    std::uint64_t bytesSent() const { return sent_.load(); }
    std::uint64_t bytesToSend() const { return toSend_.load(); }
    std::uint64_t bytesReceived() const { return received_.load(); }
    // Steady-clock seconds of the last byte moved (or of the start).
    double lastActivity() const { return lastActivity_.load(); }
    bool isSendingBody() const { return toSend_.load() > 0 && sent_.load() < toSend_.load(); }

    static double steadySeconds();

private:
    struct Transfer;
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* stream);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* stream);
    static std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* stream);
    static int onSeek(void* stream, std::int64_t offset, int origin);
    static int onProgress(void* stream, std::int64_t downTotal, std::int64_t downNow, std::int64_t upTotal,
                          std::int64_t upNow);
    void touch();

    HttpStreamRequest request_;
    HttpStreamResponse response_;
    std::unique_ptr<Transfer> transfer_;
    bool tooLarge_ = false;
    bool readFailed_ = false;
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> toSend_{0};
    std::atomic<std::uint64_t> received_{0};
    std::atomic<double> lastActivity_{0};
};

} // namespace tendril::platform
