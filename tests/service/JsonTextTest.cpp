/*
 * Checks the JsonText writer against the JsonParser it must agree with. Each string case has to
 * come out with exactly the expected escapes and then parse back to the original value next to a
 * negative number. Nested arrays and objects, including an empty array, must get commas only
 * between members.
 */
#include "JsonText.h"
#include "net/JsonParser.h"

#include <gtest/gtest.h>

namespace tendril::service::testing {
namespace {

TEST(JsonTextTest, WritesWhatTheParserReadsBack) {
    struct Case {
        std::string value, written;
    } cases[] = {
        {"plain", R"("plain")"},
        {"宝宝\"说\"", R"("宝宝\"说\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        JsonText out;
        // Each case writes a fresh two-member object, so the expected text is the same frame with
        // only the string part changed.
        out.beginObject().key("k").string(c.value).key("n").number(-42).endObject();
        EXPECT_EQ(out.text(), "{\"k\":" + c.written + ",\"n\":-42}");
        JsonValue parsed = JsonParser().objectWithString(out.text());
        EXPECT_EQ(parsed["k"].textOr("-"), c.value);
        EXPECT_EQ(parsed["n"].intValue(), -42);
    }
}

TEST(JsonTextTest, SeparatesMembersOfNestedContainers) {
    JsonText out;
    out.beginObject().key("list").beginArray();
    // Three objects in a row inside the array check that the writer inserts a comma before every
    // member after the first at each nesting level.
    for (int i = 0; i < 3; ++i) out.beginObject().key("i").number(i).key("s").string("x").endObject();
    out.endArray().key("empty").beginArray().endArray().endObject();
    EXPECT_EQ(out.text(), R"({"list":[{"i":0,"s":"x"},{"i":1,"s":"x"},{"i":2,"s":"x"}],"empty":[]})");
}

} // namespace
} // namespace tendril::service::testing
