/*
 * Wraps one QQ open API request. makeWithUrl adds the fixed credential fields and builds the
 * request with the call as its delegate. The request's success or failure is turned into a
 * QQApiResponse by responseFor and handed to the callback through answer.
 */
#include "account/qq/QQApiCall.h"

#include <atomic>

namespace tendril {

namespace {
// Shared by every call. The pre-increment makes the first seq 1, and the atomic counter keeps the
// numbers distinct.
std::atomic<int> callCounter{0};
} // namespace

QQApiCall::QQApiCall(std::string httpMethod, QQTargetSelector callback)
    : callback_(std::move(callback)), httpMethod_(std::move(httpMethod)), seq_(++callCounter) {}

std::shared_ptr<QQApiCall> QQApiCall::makeWithUrl(std::string url, std::string httpMethod, QQParams params,
                                                  const Credentials& credentials, QQTargetSelector callback) {
    // These four keys overwrite any caller value of the same name.
    params["format"] = std::string("json");
    params["oauth_consumer_key"] = credentials.appId;
    params["access_token"] = credentials.accessToken;
    params["openid"] = credentials.openId;
    // Made with new because the constructor is private. The shared_ptr exists before the request
    // gets the raw pointer as its delegate.
    auto call = std::shared_ptr<QQApiCall>(new QQApiCall(httpMethod, std::move(callback)));
    call->request_ =
        QQRequest::getRequestWithParams(std::move(url), std::move(params), httpMethod, call.get());
    return call;
}

QQApiResponse QQApiCall::responseFor(int seq, const JsonValue& result, const platform::Bytes& raw) {
    QQApiResponse response;
    response.seq = seq;
    response.message = QQRequest::responseString(raw);
    // An empty object {} or any array or scalar counts as a failure.
    if (result.isObject() && result.size() > 0) {
        response.retCode = 0;
        response.jsonResponse = result;
    } else {
        response.retCode = 1;
        response.errorMsg = "服务器返回内容不正确";
    }
    return response;
}

QQApiResponse QQApiCall::responseFor(int seq, const QQError& error, const platform::Bytes& raw) {
    QQApiResponse response;
    response.seq = seq;
    response.retCode = 1;
    response.errorMsg = error.description();
    response.message = QQRequest::responseString(raw);
    return response;
}

void QQApiCall::requestDidLoad(QQRequest&, const JsonValue& result, const platform::Bytes& raw) {
    answer(responseFor(seq_, result, raw));
}

void QQApiCall::requestDidFailWithError(QQRequest& request, const QQError& error) {
    answer(responseFor(seq_, error, request.responseText()));
}

void QQApiCall::answer(const QQApiResponse& response) {
    // The callback may drop the last outside reference, since QQOAuth erases the call from its
    // table. This keeps the call alive until perform returns.
    auto protector = shared_from_this();
    callback_.perform(response);
}

} // namespace tendril
