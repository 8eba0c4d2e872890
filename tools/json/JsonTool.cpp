/*
 * Runs the tendril-json command. The arguments become JsonCodec settings and an optional input
 * path, and the whole input is read from that file or from stdin. The codec parses the text and
 * writes it back out. It returns 0 on success or help, 2 for usage or read errors, and 1 for
 * invalid JSON, which is reported with the codec's error trace. The caller passes all three
 * streams.
 */
#include "JsonTool.h"

#include "net/JsonCodec.h"
#include "platform/foundation/Files.h"

#include <iterator>
#include <optional>

namespace tendril {
namespace {

constexpr const char* usage = "usage: tendril-json [--pretty] [--sort] [--max-depth N] [FILE | -]\n"
                              "Checks and reprints a JSON value, such as a service reply.\n";

// Accepts only 1 to 9 ASCII digits, so the value is at most 999,999,999 and stoul cannot throw.
// "", "-3" and "12a" give nullopt.
std::optional<unsigned> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(text));
}

} // namespace

int runJsonTool(std::span<const std::string> arguments, std::istream& stdinStream, std::ostream& out,
                std::ostream& err) {
    JsonCodec codec;
    std::optional<std::string> file;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--pretty") {
            codec.setHumanReadable(true);
        } else if (argument == "--sort") {
            codec.setSortKeys(true);
        } else if (argument == "--max-depth" && i + 1 < arguments.size() && parseCount(arguments[i + 1])) {
            codec.setMaxDepth(*parseCount(arguments[++i]));
        } else if (argument == "--help" || argument == "-h") {
            out << usage;
            return 0;
        } else if ((argument == "-" || !argument.starts_with("-")) && !file) {
            file = argument;
        } else {
            err << usage;
            return 2;
        }
    }

    std::string text;
    if (!file || *file == "-") {
        text.assign(std::istreambuf_iterator<char>(stdinStream), std::istreambuf_iterator<char>());
    } else {
        auto bytes = platform::files::readFile(*file);
        if (!bytes) {
            err << "tendril-json: cannot read " << *file << "\n";
            return 2;
        }
        text = std::move(*bytes);
    }

    // The value is parsed and then re-encoded. Both a parse that yields none and a failed encode
    // are reported as invalid JSON.
    JsonValue value = codec.fragmentWithString(text, nullptr);
    std::optional<std::string> written;
    if (!value.isNone()) written = codec.stringWithFragment(value, nullptr);
    if (!written) {
        err << "tendril-json: invalid JSON. Error trace is: " << describeErrorTrace(codec.errorTrace())
            << "\n";
        return 1;
    }
    out << *written << "\n";
    return 0;
}

} // namespace tendril
