/*
 * Checks JsonCodec, which both reads and writes JSON, and the free helpers built on it. A failed
 * call must copy the error trace into the codec and give its last error to the caller. Settings
 * for depth, layout and key order must apply to both parsing and writing. The helpers must return
 * none or nullopt on failure and log the trace to standard error.
 */
#include "net/JsonCodec.h"
#include "net/JsonExtensions.h"

#include <gtest/gtest.h>

#include <string>

using namespace tendril;

namespace {

TEST(JsonCodecTest, CopiesTheComponentTraceAndReturnsItsLastError) {
    JsonCodec codec;
    JsonError error;
    // "[x]" fails twice: first the x is unrecognised, then the array reports a missing value. The
    // caller gets the second error, with the first one as its underlying error.
    EXPECT_TRUE(codec.objectWithString("[x]", &error).isNone());
    ASSERT_EQ(codec.errorTrace().size(), 2u);
    EXPECT_EQ(codec.errorTrace()[0].description, "Unrecognised leading character");
    EXPECT_EQ(error.description, "Expected value while parsing array");
    EXPECT_EQ(error.code, 3);
    ASSERT_NE(error.underlying, nullptr);
    EXPECT_EQ(error.underlying->description, "Unrecognised leading character");

    // A successful call clears the copied trace.
    EXPECT_TRUE(codec.objectWithString("[1]").isArray());
    EXPECT_TRUE(codec.errorTrace().empty());
}

TEST(JsonCodecTest, AllowScalarChoosesFragmentOrObject) {
    JsonCodec codec;
    JsonError error;
    // With allowScalar false, a lone true is refused. With allowScalar true, the scalar itself is
    // returned.
    EXPECT_TRUE(codec.objectWithString("true", false, &error).isNone());
    EXPECT_EQ(error.description, "Valid fragment, but not JSON");
    EXPECT_TRUE(codec.objectWithString("true", true, nullptr).boolValue());
    EXPECT_TRUE(codec.fragmentWithString("\"x\"", nullptr).isString());

    EXPECT_EQ(codec.stringWithObject(JsonValue::null(), &error), std::nullopt);
    EXPECT_EQ(error.description, "Not valid type for JSON");
    // With allowScalar true, null is written as the text "null".
    EXPECT_EQ(codec.stringWithObject(JsonValue::null(), true, nullptr), "null");
    // The number keeps its exact text "2.0" and is not reformatted.
    EXPECT_EQ(codec.stringWithFragment(JsonValue::number("2.0"), nullptr), "2.0");
}

TEST(JsonCodecTest, SettingsReachBothComponents) {
    JsonCodec codec;
    EXPECT_EQ(codec.maxDepth(), 512u);
    codec.setMaxDepth(1);
    // A limit of 1 allows the outer array but not the inner one. Writing an array inside an array
    // fails with the same error.
    EXPECT_TRUE(codec.objectWithString("[[1]]").isNone());
    EXPECT_EQ(codec.errorTrace().front().description, "Nested too deep");
    EXPECT_EQ(codec.stringWithObject(JsonValue::array({JsonValue::array()})), std::nullopt);
    EXPECT_EQ(codec.errorTrace().front().description, "Nested too deep");

    // Zero removes the depth limit.
    codec.setMaxDepth(0);
    codec.setHumanReadable(true);
    codec.setSortKeys(true);
    JsonValue value =
        JsonValue::object({{"b", JsonValue::number(1)}, {"a", JsonValue::array({JsonValue::null()})}});
    // Sorting puts a before b even though b was added first. Human-readable output indents two
    // spaces per level and puts " : " between key and value.
    EXPECT_EQ(codec.stringWithObject(value), "{\n  \"a\" : [\n    null\n  ],\n  \"b\" : 1\n}");
}

TEST(JsonExtensionsTest, ReturnValuesOrNone) {
    EXPECT_EQ(JSONValue("{\"a\":[1]}")["a"][0].intValue(), 1);
    EXPECT_TRUE(JSONValue("1").isNone());
    EXPECT_EQ(JSONFragmentValue("1").intValue(), 1);
    EXPECT_TRUE(JSONFragmentValue("[").isNone());
    EXPECT_EQ(JSONRepresentation(JsonValue::array({JsonValue::string("x")})), "[\"x\"]");
    // JSONRepresentation writes only arrays and objects. JSONFragment also writes scalars, but
    // gives nullopt for a none value.
    EXPECT_EQ(JSONRepresentation(JsonValue::string("x")), std::nullopt);
    EXPECT_EQ(JSONFragment(JsonValue::string("x")), "\"x\"");
    EXPECT_EQ(JSONFragment(JsonValue()), std::nullopt);
}

TEST(JsonExtensionsTest, FailuresGoToTheApplicationLog) {
    // Captures standard error, where the helpers log failures. The log names the helper and
    // carries the parser's trace.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(JSONValue("[1,]").isNone());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("-JSONValue failed. Error trace is: "), std::string::npos) << log;
    EXPECT_NE(log.find("Trailing comma disallowed in array"), std::string::npos) << log;
}

} // namespace
