// Feeds arbitrary bytes to the parser and checks what must hold for every input: no crash,
// no out-of-bounds read, and a successful parse that writes back to text which parses to
// the same value again (compact and readable, with and without sorted keys).

#include "net/CommonText.h"
#include "net/JsonParser.h"
#include "net/JsonWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkRoundTrip(const tendril::JsonValue& value, unsigned maxDepth, bool humanReadable, bool sortKeys) {
    tendril::JsonWriter writer;
    writer.setMaxDepth(maxDepth);
    writer.setHumanReadable(humanReadable);
    writer.setSortKeys(sortKeys);
    auto text = writer.stringWithFragment(value);
    require(text.has_value());
    tendril::JsonParser parser;
    parser.setMaxDepth(maxDepth);
    require(parser.fragmentWithString(*text) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte picks the depth limit, so the unlimited path is exercised as well.
    unsigned maxDepth = !input.empty() && (input[0] & 1) ? 0 : tendril::JsonBase::defaultMaxDepth;

    tendril::JsonParser parser;
    parser.setMaxDepth(maxDepth);
    tendril::JsonValue value = parser.fragmentWithString(input);
    require(value.isNone() != parser.errorTrace().empty());
    if (!value.isNone()) {
        checkRoundTrip(value, maxDepth, false, false);
        checkRoundTrip(value, maxDepth, true, true);
        bool container = value.isArray() || value.isObject();
        require(parser.objectWithString(input).isNone() != container);
    }

    (void)tendril::common::isEmptyString(input);
    require(tendril::common::convertToInt(input) >= 0);
    return 0;
}
