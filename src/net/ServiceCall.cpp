/*
 * Builds one POST form from the common fields and the call's own fields and parts, then decodes
 * the finished request into a ServiceReply. Synchronous and asynchronous starts both go through
 * makeRequest and replyFor, so both yield the same reply shape. The failure helpers read "code"
 * and "message" from the reply and fall back to the ERR_FAILED text.
 */
#include "net/ServiceCall.h"

#include "net/CommonText.h"
#include "net/JSONUtil.h"
#include "net/LoginState.h"
#include "platform/foundation/Bundle.h"

namespace tendril {

std::string ServiceReply::failureMessage() const {
    const JsonValue& message = reply["message"];
    // A message that is blank, or that has no text (bool, array, object), falls back to
    // ERR_FAILED.
    if (!common::isEmptyString(message)) {
        if (auto text = message.text()) return *text;
    }
    return platform::Bundle::main().localizedString("ERR_FAILED");
}

FailureAlert ServiceReply::failureAlert(bool checkNotFound) const {
    FailureAlert alert;
    // A 404 returns early with tag 0, so even a login-expired code in its reply is not acted on.
    if (checkNotFound && isNotFound()) {
        alert.message = platform::Bundle::main().localizedString("ERR_FAILED");
        return alert;
    }
    alert.message = failureMessage();
    alert.tag = code();
    return alert;
}

ServiceCall::ServiceCall(std::string urlKey, CommonFields common)
    : urlKey_(std::move(urlKey)), common_(common) {}

ServiceCall& ServiceCall::field(std::string key, std::optional<std::string> value) {
    // A value of none is sent as the empty text and keeps its place in the field order.
    fields_.emplace_back(std::move(key), value.value_or(""));
    return *this;
}

ServiceCall& ServiceCall::data(std::string key, platform::Bytes bytes) {
    files_.push_back(FilePart{std::move(key), std::move(bytes)});
    return *this;
}

ServiceCall& ServiceCall::file(std::string key, std::filesystem::path path) {
    files_.push_back(FilePart{std::move(key), std::move(path)});
    return *this;
}

// The string table and the login state are read on each call. A sign-in between building two
// requests therefore changes their sid and userid.
std::vector<std::pair<std::string, std::string>> ServiceCall::commonFields(CommonFields common) {
    platform::Bundle& bundle = platform::Bundle::main();
    std::vector<std::pair<std::string, std::string>> fields{
        {"appid", bundle.localizedString("APPID")},
        {"token", bundle.localizedString("TOKEN")},
    };
    if (common == CommonFields::Session) {
        LoginState login;
        fields.emplace_back("sid", login.sid().value_or(""));
        fields.emplace_back("userid", login.userid().value_or(""));
    }
    return fields;
}

std::shared_ptr<FormDataRequest> ServiceCall::makeRequest() const {
    // urlKey_ is a string table key; the table's text is the endpoint URL.
    auto request = FormDataRequest::requestWithURL(platform::Bundle::main().localizedString(urlKey_));
    request->setRequestMethod("POST");
    // addPostValue keeps a call's own field even when it repeats a common key.
    for (auto& [key, value] : commonFields(common_)) request->addPostValue(std::move(value), key);
    for (const auto& [key, value] : fields_) request->addPostValue(value, key);
    for (const auto& part : files_) {
        // Bytes are attached as data; otherwise the variant holds a path, and the file is attached
        // by path.
        if (const auto* bytes = std::get_if<platform::Bytes>(&part.content)) {
            request->setData(*bytes, part.key);
        } else {
            request->setFile(std::get<std::filesystem::path>(part.content), part.key);
        }
    }
    return request;
}

ServiceReply ServiceCall::replyFor(HTTPRequest& request) {
    ServiceReply result;
    result.statusCode = request.responseStatusCode();
    result.transportError = request.error();
    // The reply stays None on a transport error or a missing body; the error is read again after
    // decoding.
    if (!result.transportError) {
        const auto& body = request.responseData();
        if (body) result.reply = JSONUtil::analyData(*body);
        // Inflating the body may have failed just now.
        result.transportError = request.error();
    }
    return result;
}

ServiceReply ServiceCall::startSynchronous() const {
    auto request = makeRequest();
    request->startSynchronous();
    return replyFor(*request);
}

std::shared_ptr<FormDataRequest>
ServiceCall::startAsynchronous(std::function<void(const ServiceReply&)> done) const {
    auto request = makeRequest();
    // The same handler serves both finish and failure, so done runs in either case; an empty done
    // is skipped.
    auto deliver = [done = std::move(done)](HTTPRequest& finished) {
        if (done) done(replyFor(finished));
    };
    request->setDidFinishSelector(deliver);
    request->setDidFailSelector(deliver);
    request->startAsynchronous();
    // The request is returned so the owner can cancel it.
    return request;
}

} // namespace tendril
