/*
 * Tests how QQ replies become values or errors. qq::decodeJsonp unwraps a callback-wrapped object,
 * and QQRequest::parseJsonResponse turns raw text or GB18030 bytes into either a JsonValue or a
 * QQError in qqErrDomain. QQApiCall::responseFor then folds either outcome into a QQApiResponse
 * carrying the sequence number, a retCode and the raw text. Each test calls these functions
 * directly on literal inputs, with no network and no shared state.
 */
#include "account/qq/QQApiCall.h"
#include "account/qq/QQJsonp.h"
#include "account/qq/QQRequest.h"
#include "platform/foundation/Encoding.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

// The bare object is decoded first and used as the reference, so the wrapped form must compare
// equal to it.
TEST(QQRepliesTest, JsonpDecodesLikeTheBareObject) {
    JsonValue bare = qq::decodeJsonp(R"({"client_id":"100289184","openid":"ABC"})");
    ASSERT_TRUE(bare.isObject());
    EXPECT_EQ(qq::decodeJsonp("callback( {\"client_id\":\"100289184\",\"openid\":\"ABC\"} );\n"), bare);
    // Every broken wrapper, a wrapped number such as 42, markup and empty text must give the none
    // value rather than an object.
    for (const char* broken : {"callback", "callback( );", "callback( {\"openid\": );\n", "callback( 42 );\n",
                               "<html>busy</html>", ""})
        EXPECT_TRUE(qq::decodeJsonp(broken).isNone()) << broken;
}

TEST(QQRepliesTest, AnswersDecodeToAValueOrThePlatformsError) {
    struct Case {
        std::string raw;
        // A zero here means the answer must decode to a JsonValue; any other number is the
        // expected QQError code.
        long long errorCode; // 0: no error
        std::string description;
    } cases[] = {
        {"true", 0, ""},
        {"false", 10000, "This operation can not be completed"},
        {R"([1,2])", 0, ""},
        {R"({"nickname":"宝"})", 0, ""},
        {R"({"error":100016,"error_description":"token expired"})", 10000, "token expired"},
        {R"({"ret":100016,"msg":"access token check failed","error_code":100016})", 100016,
         "access token check failed"},
        {R"({"error_msg":"no"})", 10000, "no"},
        {R"({"error_reason":"why"})", 10000,
         "The operation couldn’t be completed. (qqErrDomain error 10000.)"},
        {"not json", 0, ""},
    };
    // Cases without an error are compared as code 0, so one EXPECT covers both outcomes. A false
    // answer and an error field both give 10000, while an error_code field gives its own number,
    // 100016 here. A lone error_reason falls back to the generic text that names the domain and
    // the code.
    for (const Case& c : cases) {
        auto decoded = QQRequest::parseJsonResponse(c.raw);
        const auto* error = std::get_if<QQError>(&decoded);
        EXPECT_EQ(error ? error->code : 0, c.errorCode) << c.raw;
        if (error) {
            EXPECT_EQ(error->domain, "qqErrDomain");
            EXPECT_EQ(error->description(), c.description) << c.raw;
        }
    }
    // A bare scalar such as true is wrapped as text under the key result. Text that is not JSON is
    // no error at all, only the none value.
    EXPECT_EQ(std::get<JsonValue>(QQRequest::parseJsonResponse("true"))["result"].textOr(""), "true");
    EXPECT_TRUE(std::get<JsonValue>(QQRequest::parseJsonResponse("not json")).isNone());
}

// The same object encoded as GB18030 must read back as the UTF-8 text through responseString, and
// parseJsonResponse must decode those bytes too.
TEST(QQRepliesTest, AGb18030AnswerIsReadToo) {
    auto gb = platform::encodeText(R"({"nickname":"宝宝"})", platform::TextEncoding::GB18030);
    ASSERT_TRUE(gb);
    EXPECT_EQ(QQRequest::responseString(*gb), R"({"nickname":"宝宝"})");
    EXPECT_EQ(std::get<JsonValue>(QQRequest::parseJsonResponse(*gb))["nickname"].textOr(""), "宝宝");
}

// Only a non-empty object gives retCode 0. An empty object, an array or the none value each give
// retCode 1, with the fixed errorMsg and the raw text kept in message.
TEST(QQRepliesTest, OnlyANonEmptyObjectIsASuccessfulCall) {
    QQApiResponse good =
        QQApiCall::responseFor(7, JsonValue::object({{"nickname", JsonValue::string("宝")}}), "{}");
    EXPECT_EQ(good.retCode, 0);
    EXPECT_EQ(good.seq, 7);
    EXPECT_EQ(good.jsonResponse["nickname"].textOr(""), "宝");
    for (const JsonValue& result :
         {JsonValue::object(), JsonValue::array({JsonValue::number(1)}), JsonValue()}) {
        QQApiResponse bad = QQApiCall::responseFor(8, result, "raw");
        EXPECT_EQ(bad.retCode, 1);
        EXPECT_EQ(bad.errorMsg, "服务器返回内容不正确");
        EXPECT_EQ(bad.message, "raw");
    }
    // A QQError in place of a value also gives retCode 1, and errorMsg is taken from the msg field
    // of the error's object.
    QQError refused{QQError::qqDomain, 100016,
                    JsonValue::object({{"msg", JsonValue::string("token expired")}})};
    QQApiResponse failed = QQApiCall::responseFor(9, refused, "");
    EXPECT_EQ(failed.retCode, 1);
    EXPECT_EQ(failed.errorMsg, "token expired");
}

} // namespace
} // namespace tendril
