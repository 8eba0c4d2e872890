/*
 * Builds and runs one HTTP exchange with the QQ platform. The constructor stores the address,
 * parameters and method, and connect turns them into an address, headers and body. The request is
 * sent on the worker pool and its outcome is posted back to the main run loop. There, finished
 * offers the bytes to the delegate raw first and only then decodes them with parseJsonResponse.
 * Across the thread hop the request holds only a weak pointer to itself, so a request its owner
 * has released is never finished.
 */
#include "account/qq/QQRequest.h"

#include "account/qq/QQUrl.h"
#include "net/JsonParser.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Encoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/UrlLoader.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// Only a POST whose address contains "upload_pic" gets the multipart body; every other POST sends
// the form-encoded text, and a GET sends no body.
bool isMultipart(const std::string& url, const std::string& method) {
    return method == "POST" && url.find("upload_pic") != std::string::npos;
}

QQError platformError(long long code, JsonValue userInfo) {
    return QQError{QQError::qqDomain, code, std::move(userInfo)};
}

} // namespace

// Carries the worker's result to the main thread: answered is false when the transport failed, and
// body is then left empty.
struct QQRequest::Outcome {
    bool answered = false;
    Bytes body;
};

QQRequest::QQRequest(std::string url, QQParams params, std::string httpMethod, QQRequestDelegate* delegate)
    : url_(std::move(url)), params_(std::move(params)), httpMethod_(std::move(httpMethod)),
      delegate_(delegate) {}

std::shared_ptr<QQRequest> QQRequest::getRequestWithParams(std::string url, QQParams params,
                                                           std::string httpMethod,
                                                           QQRequestDelegate* delegate) {
    // The constructor is private, so std::make_shared cannot reach it. The result must be owned by
    // a shared_ptr, or weak_from_this in connect is empty and finished never runs.
    return std::shared_ptr<QQRequest>(
        new QQRequest(std::move(url), std::move(params), std::move(httpMethod), delegate));
}

std::string QQRequest::requestUrl() const { return qq::serializeURL(url_, params_, httpMethod_); }

std::string QQRequest::contentType() const {
    // This boundary must be the same one postBody writes between the parts, or the server cannot
    // split the body.
    if (isMultipart(url_, httpMethod_)) return std::string("multipart/form-data; boundary=") + uploadBoundary;
    return "application/x-www-form-urlencoded";
}

Bytes QQRequest::postBody() const {
    // A plain POST carries the same escaped "key=value&..." text a GET would put in its query;
    // pictures and data are dropped.
    if (!isMultipart(url_, httpMethod_)) return qq::queryText(params_);
    const std::string separator = std::string("\r\n--") + uploadBoundary + "\r\n";
    Bytes body = std::string("--") + uploadBoundary + "\r\n";
    // First pass: every text field, in key order, each ended by the separator that opens the next
    // part.
    for (const auto& [key, value] : params_) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            body += "Content-Disposition: form-data; name=\"" + key + "\"\r\n\r\n";
            body += *text;
            body += separator;
        }
    }
    // Second pass: the files. A text value is skipped because the first pass already wrote it, and
    // a null image or one that fails PNG encoding is left out silently.
    for (const auto& [key, value] : params_) {
        Bytes content;
        std::string typeLine;
        if (const auto* image = std::get_if<ImageRef>(&value)) {
            if (!*image) continue;
            auto png = encodePng(**image);
            if (!png) continue;
            content = std::move(png.value());
            typeLine = "Content-Type: image/png\r\n\r\n";
        } else if (const auto* data = std::get_if<QQData>(&value)) {
            content = data->bytes;
            typeLine = "Content-Type: content/unknown\r\n\r\n";
        } else {
            continue;
        }
        // The parameter key is sent as the part's filename.
        body += "Content-Disposition: form-data; filename=\"" + key + "\"\r\n";
        body += typeLine;
        body += content;
        body += separator;
    }
    return body;
}

void QQRequest::connect() {
    UrlRequest request;
    request.url = requestUrl();
    request.method = httpMethod_;
    request.headers.emplace_back("User-Agent", "QQConnect");
    // A GET carries its parameters only in the address built by requestUrl, so it gets neither a
    // content type nor a body.
    if (httpMethod_ != "GET") {
        request.headers.emplace_back("Content-Type", contentType());
        request.body = postBody();
    }
    loading_ = true;
    // If the owner drops the request before the reply arrives, lock fails on the main thread and
    // no delegate is called.
    std::weak_ptr<QQRequest> weakSelf = weak_from_this();
    WorkerPool::shared().submit([weakSelf, request = std::move(request)] {
        UrlLoadOptions options;
        options.inactivitySeconds = timeoutSeconds;
        auto reply = sendUrlRequest(request, options);
        Outcome outcome;
        outcome.answered = reply.ok();
        if (reply.ok()) outcome.body = std::move(reply.value().data);
        RunLoop::main().post([weakSelf, outcome = std::move(outcome)] {
            if (auto self = weakSelf.lock()) self->finished(outcome);
        });
    });
}

void QQRequest::finished(const Outcome& outcome) {
    // A delegate may release its last pointer to this request inside a callback; this strong
    // reference keeps the members alive until finished returns.
    auto protector = shared_from_this();
    loading_ = false;
    // After cancel, loading_ is still cleared, but nothing is reported.
    if (!delegate_) return;
    if (!outcome.answered) {
        // The transport's own message names the address, which holds the token: the user
        // gets the application's failure text instead.
        JsonValue userInfo = JsonValue::object();
        userInfo.set("msg", JsonValue::string(Bundle::main().localizedString("ERR_FAILED")));
        delegate_->requestDidFailWithError(*this, QQError{QQError::transportDomain, -1004, userInfo});
        return;
    }
    responseText_ = outcome.body;
    // A delegate that answers true keeps the raw answer. The second check stops decoding when the
    // delegate cancelled the request from inside the raw callback.
    if (delegate_->requestDidLoadRawResponse(*this, responseText_) || !delegate_) return;
    auto decoded = parseJsonResponse(responseText_);
    if (auto* error = std::get_if<QQError>(&decoded))
        delegate_->requestDidFailWithError(*this, *error);
    else
        delegate_->requestDidLoad(*this, std::get<JsonValue>(decoded), responseText_);
}

std::string QQRequest::responseString(const Bytes& raw) {
    // Valid UTF-8 passes through unchanged; anything else is decoded as GB 18030, and yields an
    // empty string when that also fails.
    if (isValidUtf8(raw)) return raw;
    return decodeText(raw, TextEncoding::GB18030).value_or("");
}

std::variant<JsonValue, QQError> QQRequest::parseJsonResponse(const Bytes& raw) {
    std::string text = responseString(raw);
    // A bare "true" answer becomes {"result":"true"}, and a bare "false" becomes error 10000 with
    // a fixed message.
    if (text == "true") return JsonValue::object({{"result", JsonValue::string("true")}});
    if (text == "false")
        return platformError(
            10000,
            JsonValue::object({{"error_msg", JsonValue::string("This operation can not be completed")}}));
    JsonParser parser;
    JsonValue value = parser.objectWithString(text);
    if (!value.isObject()) return value; // an array as it is; none when it is no JSON
    // The checks run in order. "error" gives code 10000. Then "error_code" gives its own number,
    // so {"error_code":7} becomes code 7. Then "error_msg" or "error_reason" give 10000. The whole
    // object is kept as the error's details.
    if (value.contains("error")) return platformError(10000, value);
    if (value.contains("error_code")) return platformError(value["error_code"].intValue(), value);
    if (value.contains("error_msg") || value.contains("error_reason")) return platformError(10000, value);
    return value;
}

} // namespace tendril
