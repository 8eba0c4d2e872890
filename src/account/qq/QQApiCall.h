#pragma once

#include "account/qq/QQRequest.h"
#include "account/qq/QQTargetSelector.h"

#include <memory>
#include <string>

namespace tendril {

// One call of the QQ open API (profile, albums, shares...). It always sends "format"
// "json", the application identifier as "oauth_consumer_key", the access token and the
// open id, and turns the outcome into a QQApiResponse for its callback: retCode 0 with the
// answer when it is an object with at least one key, else retCode 1 with the reason.
//
// Every call takes the next number of one counter shared by all calls as its `seq`. Main
// thread only; the call keeps itself alive while its callback runs.
class QQApiCall : public QQRequestDelegate, public std::enable_shared_from_this<QQApiCall> {
public:
    struct Credentials {
        std::string appId;
        std::string accessToken;
        std::string openId;
    };

    static std::shared_ptr<QQApiCall> makeWithUrl(std::string url, std::string httpMethod, QQParams params,
                                                  const Credentials& credentials, QQTargetSelector callback);

    int seq() const { return seq_; }
    const std::string& httpMethod() const { return httpMethod_; }
    QQRequest& request() { return *request_; }

    void connect() { request_->connect(); }
    // Nothing is reported any more.
    void cancel() { request_->cancel(); }

    // The response for a decoded answer or a failure.
    static QQApiResponse responseFor(int seq, const JsonValue& result, const platform::Bytes& raw);
    static QQApiResponse responseFor(int seq, const QQError& error, const platform::Bytes& raw);

private:
    QQApiCall(std::string httpMethod, QQTargetSelector callback);
    void requestDidLoad(QQRequest& request, const JsonValue& result, const platform::Bytes& raw) override;
    void requestDidFailWithError(QQRequest& request, const QQError& error) override;
    void answer(const QQApiResponse& response);

    QQTargetSelector callback_;
    std::string httpMethod_;
    int seq_;
    std::shared_ptr<QQRequest> request_;
};

} // namespace tendril
