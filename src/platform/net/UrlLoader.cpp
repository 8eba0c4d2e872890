/*
 * Runs blocking HTTP loads on an HttpStream and turns the outcome into Result values. Both public
 * calls build an HttpStreamRequest and hand it to load. load applies the option limits and asks
 * for gzip, then drives perform with a tick that enforces the inactivity limit. On the main loop's
 * thread, that tick also runs posted work. load then inflates gzip bodies and keeps a redirect URL
 * only for unfollowed 3xx replies. downloadUrl also rejects any status outside 200-299, while
 * sendUrlRequest passes every status through.
 */
#include "platform/net/UrlLoader.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/GzipInflate.h"

#include <algorithm>
#include <cctype>

namespace tendril::platform {

namespace {

// Only the first Content-Encoding header decides, compared without case. Its value matches on the
// substring "gzip", so "GZIP" and "x-gzip" both count.
bool isGzip(const HeaderList& headers) {
    for (const auto& [name, value] : headers) {
        std::string lowerName = name;
        std::string lowerValue = value;
        for (std::string* text : {&lowerName, &lowerValue}) {
            std::transform(text->begin(), text->end(), text->begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        if (lowerName == "content-encoding") return lowerValue.find("gzip") != std::string::npos;
    }
    return false;
}

Result<UrlResponse> load(HttpStreamRequest request, const UrlLoadOptions& options) {
    request.followRedirects = options.followRedirects;
    // The redirect cap is always 5, whatever the caller's request said. Accept-Encoding is
    // appended after the caller's headers.
    request.maxRedirects = 5;
    request.maxResponseBytes = options.maxResponseBytes;
    request.headers.emplace_back("Accept-Encoding", "gzip");
    // The URL is copied before the request is moved into the stream, because error messages still
    // need it.
    const std::string url = request.url;
    HttpStream stream(std::move(request));
    double limit = options.inactivitySeconds;
    // On the main thread the loop keeps serving posted work while the load blocks it, as the
    // request engine's synchronous calls do: the busy indicator of an upload shows and the
    // window keeps drawing.
    const bool onMainLoop = RunLoop::main().isCurrentThread();
    auto outcome = stream.perform([limit, onMainLoop](const HttpStream& running) {
        // A limit of 0 or less disables the time-out. For example, with a limit of 30, last
        // activity at 100.0 and now at 131.0, the gap of 31 exceeds 30 and the tick answers
        // TimeOut.
        if (limit > 0 && HttpStream::steadySeconds() - running.lastActivity() > limit)
            return HttpStream::Verdict::TimeOut;
        if (onMainLoop) RunLoop::main().runPending(RunLoopMode::Private);
        return HttpStream::Verdict::Continue;
    });
    if (auto* error = std::get_if<HttpStreamError>(&outcome)) return Error{error->message};
    auto& reply = std::get<HttpStreamResponse>(outcome);
    if (isGzip(reply.headers)) {
        auto inflated = inflateGzip(reply.body, options.maxResponseBytes);
        // A failed inflation fails the whole load with zlib's code, even when the status was fine.
        if (const int* code = std::get_if<int>(&inflated))
            return Error{"cannot inflate the reply of " + url + " (zlib " + std::to_string(*code) + ")"};
        reply.body = std::move(std::get<Bytes>(inflated));
    }
    std::optional<std::string> redirect;
    // When redirects are followed, a final 3xx still drops its redirect URL.
    if (!options.followRedirects && reply.statusCode >= 300 && reply.statusCode <= 399)
        redirect = reply.redirectUrl;
    return UrlResponse{reply.statusCode, std::move(reply.headers), std::move(reply.body),
                       std::move(redirect)};
}

} // namespace

Result<Bytes> downloadUrl(const std::string& url, const UrlLoadOptions& options) {
    HttpStreamRequest request;
    request.url = url;
    auto reply = load(std::move(request), options);
    if (!reply) return reply.error();
    // A 304 or a 404 fails here, so only a 2xx reply's bytes are returned.
    if (reply.value().statusCode < 200 || reply.value().statusCode > 299)
        return Error{"HTTP status " + std::to_string(reply.value().statusCode) + " for " + url};
    return std::move(reply.value().data);
}

Result<UrlResponse> sendUrlRequest(const UrlRequest& request, const UrlLoadOptions& options) {
    HttpStreamRequest streamRequest;
    streamRequest.url = request.url;
    streamRequest.method = request.method;
    streamRequest.headers = request.headers;
    // GET and HEAD never carry a body, even when the caller filled one in.
    if (request.method != "GET" && request.method != "HEAD") streamRequest.body = request.body;
    return load(std::move(streamRequest), options);
}

} // namespace tendril::platform
