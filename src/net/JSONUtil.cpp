/*
 * Turns raw reply bytes or text into a JSON value, logging why when it cannot. analyData reuses
 * one parser across the candidate encodings and keeps only the error trace of the first encoding
 * that decoded but did not parse.
 */
#include "net/JSONUtil.h"

#include "net/CommonText.h"
#include "net/JsonExtensions.h"
#include "net/JsonParser.h"
#include "platform/foundation/Encoding.h"
#include "platform/foundation/Log.h"

#include <array>
#include <vector>

namespace tendril {

JsonValue JSONUtil::analyData(std::string_view bytes) {
    using platform::TextEncoding;
    constexpr std::array encodings = {TextEncoding::UTF8,  TextEncoding::UTF16,     TextEncoding::ShiftJIS,
                                      TextEncoding::EUCJP, TextEncoding::ISO2022JP, TextEncoding::ASCII};
    JsonParser parser;
    std::optional<std::vector<JsonError>> firstFailure;
    for (auto encoding : encodings) {
        auto text = platform::decodeText(bytes, encoding);
        if (!text) continue;
        // A decoded text that common::isEmptyString accepts ends the search at once with None; no
        // other encoding is tried.
        if (common::isEmptyString(*text)) return JsonValue();
        JsonValue value = parser.objectWithString(*text);
        if (!value.isNone()) return value;
        if (!firstFailure) firstFailure = parser.errorTrace();
    }
    // The log names the parse failure when some encoding decoded, otherwise only the byte count.
    if (firstFailure)
        platform::logError("-JSONValue failed. Error trace is: ", describeErrorTrace(*firstFailure));
    else
        platform::logError("reply of ", bytes.size(), " bytes is not text in any known encoding");
    return JsonValue();
}

JsonValue JSONUtil::analyString(std::optional<std::string_view> text) {
    if (common::isEmptyString(text)) return JsonValue();
    return JSONValue(*text);
}

} // namespace tendril
