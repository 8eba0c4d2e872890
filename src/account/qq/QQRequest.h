#pragma once

#include "account/qq/QQError.h"
#include "account/qq/QQParams.h"
#include "net/JsonValue.h"
#include "platform/foundation/Bytes.h"

#include <memory>
#include <string>
#include <variant>

namespace tendril {

class QQRequest;

// What a QQ request tells its owner, on the main thread.
class QQRequestDelegate {
public:
    virtual ~QQRequestDelegate() = default;
    // The answer arrived. Answering true takes it as it is: it is not decoded and neither
    // callback below runs (the "me" answer is JSONP, not JSON).
    virtual bool requestDidLoadRawResponse(QQRequest& /*request*/, const platform::Bytes& /*raw*/) {
        return false;
    }
    virtual void requestDidLoad(QQRequest& /*request*/, const JsonValue& /*result*/,
                                const platform::Bytes& /*raw*/) {}
    virtual void requestDidFailWithError(QQRequest& /*request*/, const QQError& /*error*/) {}
};

// One HTTP exchange with the QQ platform: a GET with the text parameters in the address, a
// form POST, or (for "upload_pic") a multipart POST. It runs on the worker pool and answers
// on the main run loop: 180 seconds without a byte moving fail it, and it sends the
// "User-Agent" "QQConnect".
//
// Create with getRequestWithParams, keep the pointer while it runs, and cancel() it (or let
// it go) when the delegate goes away: the delegate is not owned and is never called after
// either. Main thread only.
class QQRequest : public std::enable_shared_from_this<QQRequest> {
public:
    static constexpr const char* uploadBoundary = "od2ER5ioefd682HE14eh2n82n9M7rEu2nH85XQY1";
    static constexpr double timeoutSeconds = 180;

    static std::shared_ptr<QQRequest> getRequestWithParams(std::string url, QQParams params,
                                                           std::string httpMethod,
                                                           QQRequestDelegate* delegate);

    const std::string& url() const { return url_; }
    const std::string& httpMethod() const { return httpMethod_; }
    const QQParams& params() const { return params_; }
    QQRequestDelegate* delegate() const { return delegate_; }
    bool isLoading() const { return loading_; }
    // The answer's bytes, once it arrived.
    const platform::Bytes& responseText() const { return responseText_; }

    // The address sent (with the query for a GET).
    std::string requestUrl() const;
    // The body of a POST and its content type.
    platform::Bytes postBody() const;
    std::string contentType() const;

    void connect();
    // Drops the delegate; a running exchange finishes unheard.
    void cancel() { delegate_ = nullptr; }

    // The decoding of an answer: the value, or the error the platform's answer means.
    static std::variant<JsonValue, QQError> parseJsonResponse(const platform::Bytes& raw);
    // The answer as text: UTF-8 when it is, else GB 18030 (empty when neither).
    static std::string responseString(const platform::Bytes& raw);

private:
    QQRequest(std::string url, QQParams params, std::string httpMethod, QQRequestDelegate* delegate);
    struct Outcome;
    void finished(const Outcome& outcome);

    std::string url_;
    QQParams params_;
    std::string httpMethod_;
    QQRequestDelegate* delegate_;
    platform::Bytes responseText_;
    bool loading_ = false;
};

} // namespace tendril
