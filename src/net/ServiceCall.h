#pragma once

#include "net/FormDataRequest.h"
#include "net/HTTPRequestError.h"
#include "net/JsonValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tendril {

// The service's answer that the login state is no longer valid.
inline constexpr long long loginExpiredCode = 160432131;

// What the shared failure alert shows: no title, the text, one "确定" button, and the
// reply's code as its tag (a tag of loginExpiredCode sends the user back to login).
struct FailureAlert {
    std::string message;
    long long tag = 0;
    std::string title;
    std::string buttonTitle = "确定";
};

// The outcome of one call: the decoded reply (None when the transport failed or the body
// was not JSON), the HTTP status and the engine's error, if any.
struct ServiceReply {
    JsonValue reply;
    int statusCode = 0;
    std::optional<HTTPRequestError> transportError;

    // "code" read as an integer: 0 when it is missing or there was no reply.
    long long code() const { return reply["code"].intValue(); }
    // Only a "code" of 1, as a number or as the text "1".
    bool succeeded() const { return code() == 1; }
    bool isLoginExpired() const { return code() == loginExpiredCode; }
    bool isNotFound() const { return statusCode == 404; }

    // The reply's "message" unless it is blank, else the table's ERR_FAILED text.
    std::string failureMessage() const;
    // The alert for a failed call. Callers that test the HTTP status first pass
    // checkNotFound: a 404 then shows the ERR_FAILED text whatever the reply says.
    FailureAlert failureAlert(bool checkNotFound = false) const;
};

// Which common request fields lead the form.
enum class CommonFields {
    Session, // "appid", "token", "sid", "userid": every call made with a login state
    AppOnly, // "appid", "token": login and registration, made before one exists
};

// One call of the service API: the endpoint's URL from the string table (a `URL_` key),
// a POST form with the common request fields first and in order, then the call's own
// fields in the order they were added.
//
// A field whose value is none (the "sid" and "userid" before the first login, an optional
// value the caller does not have) is sent with an empty value rather than left out, so
// every call carries the same fields in the same order and the service sees "blank"
// instead of "missing".
//
//     auto reply = ServiceCall("URL_GETPHOTOLIST").field("pageoffset", page).field("hitperpage",
//     20).startSynchronous(); if (!reply.succeeded()) showAlert(reply.failureAlert());
//
// The string table and user defaults are read when the request is made, on whatever
// thread that is; both are safe to read from any thread.
class ServiceCall {
public:
    explicit ServiceCall(std::string urlKey, CommonFields common = CommonFields::Session);

    ServiceCall& field(std::string key, std::optional<std::string> value);
    ServiceCall& field(std::string key, const char* value) {
        return field(std::move(key), std::optional<std::string>(value));
    }
    // Numbers travel as their decimal text.
    ServiceCall& field(std::string key, long long value) {
        return field(std::move(key), std::to_string(value));
    }
    ServiceCall& field(std::string key, int value) {
        return field(std::move(key), static_cast<long long>(value));
    }
    // File parts, which switch the form to multipart.
    ServiceCall& data(std::string key, platform::Bytes bytes);
    ServiceCall& file(std::string key, std::filesystem::path path);

    const std::string& urlKey() const { return urlKey_; }
    // The common fields as they would be sent now, in order.
    static std::vector<std::pair<std::string, std::string>> commonFields(CommonFields common);

    // A configured request (POST, every field set), not yet started.
    std::shared_ptr<FormDataRequest> makeRequest() const;

    // Runs the call on this thread (on the main thread the run loop keeps serving posted
    // tasks) and decodes the reply.
    ServiceReply startSynchronous() const;
    // Queues the call; `done` runs on the main thread with the decoded reply, for a
    // transport failure too. Keep the request and call clearDelegatesAndCancel() on it
    // when the owner goes away first.
    std::shared_ptr<FormDataRequest> startAsynchronous(std::function<void(const ServiceReply&)> done) const;

    // Decodes a completed request's reply.
    static ServiceReply replyFor(HTTPRequest& request);

private:
    struct FilePart {
        std::string key;
        std::variant<platform::Bytes, std::filesystem::path> content;
    };

    std::string urlKey_;
    CommonFields common_;
    std::vector<std::pair<std::string, std::string>> fields_;
    std::vector<FilePart> files_;
};

} // namespace tendril
