/*
 * Drives the JSON command-line tool in memory: runTool passes the arguments and an input string to
 * runJsonTool and captures its status and both output streams. The cases fix the tool's exit
 * codes: 0 for a reprinted document, 1 for text that fails to parse or is nested past the depth
 * limit, and 2 for a missing file, an unknown option or more than one file.
 */
#include "JsonTool.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tendril;

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun runTool(std::vector<std::string> arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    int status = runJsonTool(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(JsonToolTest, ReprintsValidInput) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string output;
    };
    // Each expected output ends in exactly one newline. "-" reads the input string just as no
    // argument does, and --max-depth 0 lifts the limit so 600 nested arrays are reprinted.
    const Case cases[] = {
        {{}, R"( {"b":1, "a":[true ,null]} )", "{\"b\":1,\"a\":[true,null]}\n"},
        {{"-"}, "\"frag\"", "\"frag\"\n"},
        {{"--sort"}, R"({"b":1,"a":2})", "{\"a\":2,\"b\":1}\n"},
        {{"--pretty", "--sort"}, R"({"b":[1],"a":{}})", "{\n  \"a\" : {},\n  \"b\" : [\n    1\n  ]\n}\n"},
        {{"--max-depth", "0"},
         std::string(600, '[') + std::string(600, ']'),
         std::string(600, '[') + std::string(600, ']') + "\n"},
    };
    for (const auto& c : cases) {
        ToolRun run = runTool(c.arguments, c.input);
        EXPECT_EQ(run.status, 0) << c.input << run.err;
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.err, "");
    }
}

TEST(JsonToolTest, InvalidInputPrintsTheTraceAndFails) {
    ToolRun run = runTool({}, "[1,[2,]]");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    auto inner = run.err.find("Trailing comma disallowed in array");
    auto outer = run.err.find("Expected value while parsing array");
    ASSERT_NE(inner, std::string::npos) << run.err;
    ASSERT_NE(outer, std::string::npos) << run.err;
    // The failure trace is printed innermost first, so the trailing comma inside [2,] appears
    // before the outer array's error.
    EXPECT_LT(inner, outer);

    ToolRun deep = runTool({"--max-depth", "2"}, "[[[1]]]");
    EXPECT_EQ(deep.status, 1);
    EXPECT_NE(deep.err.find("Nested too deep"), std::string::npos);
}

TEST(JsonToolTest, ReadsANamedFile) {
    tendril::testing::TempFolder folder;
    auto path = folder.path() / "reply.json";
    std::ofstream(path) << R"({"code":"1"})";
    ToolRun run = runTool({path.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"code\":\"1\"}\n");

    EXPECT_EQ(runTool({(folder.path() / "missing.json").string()}).status, 2);
    EXPECT_EQ(runTool({"--bogus"}).status, 2);
    EXPECT_EQ(runTool({"a.json", "b.json"}).status, 2);
}

} // namespace
