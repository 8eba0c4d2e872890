#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/net/HttpStream.h"

#include <optional>
#include <string>

namespace tendril::platform {

// Plain blocking URL loads for code that needs bytes, not the request engine: image
// downloads and the photo upload. They share the session's cookies and kept-alive
// connections, verify TLS certificates, follow up to 5 redirects, accept gzip replies
// (every member inflated under the same size cap; a damaged or trailing part fails the load)
// and give up after `inactivitySeconds` without a byte moving. Any thread may call them;
// they block the caller. On the main thread they keep running the loop's posted tasks
// (private mode, no timers) while they wait, as a synchronous request does.

struct UrlLoadOptions {
    double inactivitySeconds = 30;
    std::size_t maxResponseBytes = defaultMaxResponseBytes;
    // Off: a redirect comes back as the reply, with `redirectUrl` set (a web view offers
    // each redirect to its delegate before following it).
    bool followRedirects = true;
};

struct UrlResponse {
    long statusCode = 0;
    HeaderList headers;
    Bytes data;
    // The Location of a redirect that was not followed, resolved against the request URL.
    std::optional<std::string> redirectUrl;
};

// GET `url`. Fails on a transport error and on any status outside 200-299, so a "404 not
// found" page is never taken for a picture.
Result<Bytes> downloadUrl(const std::string& url, const UrlLoadOptions& options = {});

struct UrlRequest {
    std::string url;
    std::string method = "POST";
    HeaderList headers; // e.g. {"Content-Type", "multipart/form-data; boundary=..."}
    Bytes body;
};

// Sends `request` and returns the reply whatever its status; fails only when there is no
// reply (transport error, time-out, reply over the cap).
Result<UrlResponse> sendUrlRequest(const UrlRequest& request, const UrlLoadOptions& options = {});

} // namespace tendril::platform
