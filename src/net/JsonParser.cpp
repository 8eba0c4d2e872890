/*
 * Parses JSON text into JsonValue trees without recursion, so nesting is bounded by maxDepth
 * rather than by the call stack. fragmentWithString checks the input, then parse() drives a
 * three-step loop: scalars are pushed on values_, each open container gets a Frame marking where
 * its values and keys begin, and closeContainer folds those ranges into one array or object.
 * Strings without escapes are views of the input, escaped ones are built in scratch_, and on
 * failure unwind() adds the context of each open container.
 */
#include "net/JsonParser.h"

#include "net/JsonPayload.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tendril {
namespace {

namespace Code = JsonErrorCode;

// Bytes that end a plain run inside a string: the quote, the backslash and control bytes.
constexpr std::array<bool, 256> stringStops = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c) stops[c] = true;
    stops['"'] = true;
    stops['\\'] = true;
    return stops;
}();

// Besides space, tab, newline and carriage return, vertical tab and form feed are skipped too.
constexpr std::array<bool, 256> whiteSpace = [] {
    std::array<bool, 256> spaces{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) spaces[c] = true;
    return spaces;
}();

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Returns -1 for any byte that is not a hex digit, which scanHexQuad treats as a missing digit.
int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hexMessage(const char* format, unsigned value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Encodes one code point in 1 to 4 bytes; for example U+00E9 gives 0xC3 0xA9 (0xE9 >> 6 is 3, 0xE9
// & 0x3F is 0x29). Callers pass at most U+10FFFF, the largest value a surrogate pair can form.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

// Succeeds only for a top-level array or object; a valid scalar such as 42 fails with a single
// fragment error, since fragmentWithString cleared the trace.
JsonValue JsonParser::objectWithString(std::optional<std::string_view> text) {
    JsonValue value = fragmentWithString(text);
    if (value.isNone()) return value;
    if (!value.isArray() && !value.isObject()) {
        addErrorWithCode(Code::fragment, "Valid fragment, but not JSON");
        return JsonValue();
    }
    return value;
}

JsonValue JsonParser::fragmentWithString(std::optional<std::string_view> text) {
    // Resetting depth_ matters after a failed parse, which returns without closing its open
    // containers.
    clearErrorTrace();
    depth_ = 0;
    if (!text) {
        addErrorWithCode(Code::input, "Input was 'nil'");
        return JsonValue();
    }
    if (maxInputSize_ != 0 && text->size() > maxInputSize_) {
        addErrorWithCode(Code::inputTooLarge, "Input of " + std::to_string(text->size()) +
                                                  " bytes exceeds the limit of " +
                                                  std::to_string(maxInputSize_) + " bytes");
        return JsonValue();
    }
    cursor_ = reinterpret_cast<const unsigned char*>(text->data());
    end_ = cursor_ + text->size();
    JsonValue result;
    bool parsed = parse(result);
    // A failure leaves partial frames, values and keys behind; clearing them keeps the next parse
    // from seeing them.
    frames_.clear();
    values_.clear();
    keys_.clear();
    if (!parsed) return JsonValue();
    // Only whitespace may follow the top-level value; for example "[1] x" fails with
    // trailingGarbage.
    skipWhiteSpace();
    if (!atEnd()) {
        addErrorWithCode(Code::trailingGarbage, "Garbage after JSON");
        return JsonValue();
    }
    return result;
}

void JsonParser::skipWhiteSpace() {
    while (cursor_ != end_ && whiteSpace[*cursor_]) ++cursor_;
}

// The grammar is read as a loop over three steps instead of by recursion: `Value` reads
// one value (a scalar, or the opening of a container), `After` reads what may follow a
// value inside a container (an optional comma), and `Next` reads the next element, member
// key or the closing bracket. The comma between two elements may be left out.
bool JsonParser::parse(JsonValue& result) {
    enum class Step { Value, After, Next };
    Step step = Step::Value;
    while (true) {
        switch (step) {
        case Step::Value: {
            skipWhiteSpace();
            if (atEnd()) {
                addErrorWithCode(Code::endOfInput, "Unexpected end of string");
                unwind(true);
                return false;
            }
            unsigned char c = *cursor_;
            if (c == '[' || c == '{') {
                if (!enterContainer(c == '{')) {
                    unwind(true);
                    return false;
                }
                ++cursor_;
                step = Step::Next;
            } else if (scanScalar()) {
                step = Step::After;
            } else {
                unwind(true);
                return false;
            }
            break;
        }
        case Step::After: {
            // No open container means the value just finished is the whole document, alone on
            // values_.
            if (frames_.empty()) {
                result = std::move(values_.back());
                values_.pop_back();
                return true;
            }
            bool object = frames_.back().object;
            skipWhiteSpace();
            // A comma directly before the closing bracket, as in [1,] or {"a":1,}, is rejected
            // with trailingComma.
            if (!atEnd() && *cursor_ == ',') {
                ++cursor_;
                skipWhiteSpace();
                if (!atEnd() && *cursor_ == (object ? '}' : ']')) {
                    addErrorWithCode(Code::trailingComma, object ? "Trailing comma disallowed in object"
                                                                 : "Trailing comma disallowed in array");
                    // The trailing comma is this container's own failure, so unwind leaves out its
                    // context line.
                    unwind(false);
                    return false;
                }
            }
            step = Step::Next;
            break;
        }
        case Step::Next: {
            Frame& frame = frames_.back();
            skipWhiteSpace();
            if (atEnd()) {
                addErrorWithCode(Code::endOfInput, frame.object ? "End of input while parsing object"
                                                                : "End of input while parsing array");
                unwind(false);
                return false;
            }
            // This also handles an empty container such as {} or [], which goes straight from its
            // opening to Next.
            if (*cursor_ == (frame.object ? '}' : ']')) {
                ++cursor_;
                closeContainer();
                step = Step::After;
                break;
            }
            if (frame.object) {
                std::string_view key;
                // The comma expression steps past the opening quote only when one is there, then
                // scans the key.
                if (*cursor_ != '"' || (++cursor_, !scanString(key))) {
                    addErrorWithCode(Code::parse, "Object key string expected");
                    unwind(false);
                    return false;
                }
                // pendingKey is the key's absolute index in keys_, which unwind uses to name the
                // member whose value failed.
                frame.pendingKey = keys_.size();
                keys_.emplace_back(key);
                skipWhiteSpace();
                if (atEnd() || *cursor_ != ':') {
                    addErrorWithCode(Code::parse, "Expected ':' separating key and value");
                    unwind(false);
                    return false;
                }
                ++cursor_;
            }
            // In an object the key's value is parsed next, so keys_ and values_ grow in pairs,
            // which closeContainer relies on.
            step = Step::Value;
            break;
        }
        }
    }
}

// Adds the context of every open container to the trace, innermost first, the way each
// level would report the failure of the value it was reading. The innermost container
// says nothing when the failure was its own (a bad key, a trailing comma, the end).
void JsonParser::unwind(bool failedInValue) {
    // Example: in {"a":[1,x]} the x adds "Unrecognised leading character", then this loop adds
    // "Expected value while parsing array" and "Object value expected for key: a", so the trace
    // runs innermost first.
    for (std::size_t level = frames_.size(); level-- > 0;) {
        if (level + 1 == frames_.size() && !failedInValue) continue;
        const Frame& frame = frames_[level];
        if (frame.object)
            addErrorWithCode(Code::parse, "Object value expected for key: " + keys_[frame.pendingKey]);
        else
            addErrorWithCode(Code::parse, "Expected value while parsing array");
        // Once the trace is full addErrorWithCode drops everything, so further levels are not
        // visited.
        if (errorTrace_.size() >= maxTraceLength) break;
    }
}

bool JsonParser::enterContainer(bool object) {
    // With a limit of 512 the 513th nested opening bracket fails; a limit of 0 never fails here.
    if (maxDepth() != 0 && depth_ + 1 > maxDepth()) {
        addErrorWithCode(Code::depth, "Nested too deep");
        return false;
    }
    ++depth_;
    // The frame marks where this container's values and keys start, so closing it takes everything
    // above those marks; pendingKey starts at 0 and is set when a key is read.
    frames_.push_back(Frame{object, values_.size(), keys_.size(), 0});
    return true;
}

void JsonParser::closeContainer() {
    Frame frame = frames_.back();
    frames_.pop_back();
    --depth_;
    JsonValue container;
    auto firstValue = values_.begin() + static_cast<std::ptrdiff_t>(frame.firstValue);
    if (frame.object) {
        auto payload = std::make_unique<detail::JsonObjectPayload>();
        // Keys and values were pushed in pairs, so the i-th key above firstKey goes with the i-th
        // value above firstValue.
        std::size_t count = keys_.size() - frame.firstKey;
        payload->entries.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            payload->insertOrAssign(std::move(keys_[frame.firstKey + i]),
                                    std::move(values_[frame.firstValue + i]));
        keys_.resize(frame.firstKey);
        container.kind_ = JsonValue::Kind::Object;
        container.payload_ = payload.release();
    } else {
        auto payload = std::make_unique<detail::JsonArrayPayload>();
        payload->items.assign(std::make_move_iterator(firstValue), std::make_move_iterator(values_.end()));
        container.kind_ = JsonValue::Kind::Array;
        container.payload_ = payload.release();
    }
    // The children leave the stack and the finished container takes their place, becoming a value
    // of its parent or the result.
    values_.erase(firstValue, values_.end());
    values_.push_back(std::move(container));
}

// Dispatches on the first byte; a leading '+' gets its own badNumber message instead of the
// generic one.
bool JsonParser::scanScalar() {
    switch (*cursor_) {
    case '"': {
        ++cursor_;
        std::string_view text;
        if (!scanString(text)) return false;
        values_.push_back(JsonValue::makeText(JsonValue::Kind::String, text));
        return true;
    }
    case 't': return scanLiteral("true", JsonValue::boolean(true), "Expected 'true'");
    case 'f': return scanLiteral("false", JsonValue::boolean(false), "Expected 'false'");
    case 'n': return scanLiteral("null", JsonValue::null(), "Expected 'null'");
    case '+': addErrorWithCode(Code::badNumber, "Leading + disallowed in number"); return false;
    default:
        if (*cursor_ == '-' || isDigit(*cursor_)) return scanNumber();
        addErrorWithCode(Code::parse, "Unrecognised leading character");
        return false;
    }
}

// Only the letters are compared, so "truex" reads true and leaves the x to whoever reads
// on (which then reports it).
bool JsonParser::scanLiteral(std::string_view word, JsonValue value, const char* error) {
    if (static_cast<std::size_t>(end_ - cursor_) < word.size() ||
        std::memcmp(cursor_, word.data(), word.size()) != 0) {
        addErrorWithCode(Code::parse, error);
        return false;
    }
    cursor_ += word.size();
    values_.push_back(std::move(value));
    return true;
}

// Checks the JSON number grammar and stores the matched source text, unconverted; for example
// -0.5e+3 is kept as those seven characters. "-" fails for missing digits after the minus, "012"
// for a leading zero, "1." and "1e" for missing digits.
bool JsonParser::scanNumber() {
    const unsigned char* start = cursor_;
    if (*cursor_ == '-') ++cursor_;
    // A leading 0 must stand alone in the integer part, so "0.5" passes while "01" fails.
    if (!atEnd() && *cursor_ == '0') {
        ++cursor_;
        if (!atEnd() && isDigit(*cursor_)) {
            addErrorWithCode(Code::badNumber, "Leading 0 disallowed in number");
            return false;
        }
    } else if (atEnd() || !isDigit(*cursor_)) {
        addErrorWithCode(Code::badNumber, "No digits after initial minus");
        return false;
    } else {
        while (!atEnd() && isDigit(*cursor_)) ++cursor_;
    }
    if (!atEnd() && *cursor_ == '.') {
        ++cursor_;
        if (atEnd() || !isDigit(*cursor_)) {
            addErrorWithCode(Code::badNumber, "No digits after decimal point");
            return false;
        }
        while (!atEnd() && isDigit(*cursor_)) ++cursor_;
    }
    if (!atEnd() && (*cursor_ == 'e' || *cursor_ == 'E')) {
        ++cursor_;
        if (!atEnd() && (*cursor_ == '+' || *cursor_ == '-')) ++cursor_;
        if (atEnd() || !isDigit(*cursor_)) {
            addErrorWithCode(Code::badNumber, "No digits after exponent");
            return false;
        }
        while (!atEnd() && isDigit(*cursor_)) ++cursor_;
    }
    std::string_view text(reinterpret_cast<const char*>(start), static_cast<std::size_t>(cursor_ - start));
    values_.push_back(JsonValue::makeText(JsonValue::Kind::Number, text));
    return true;
}

// Moves the cursor over plain string bytes up to the next quote, backslash, control byte
// or the end, checking that every non-ASCII sequence is well-formed UTF-8 (shortest form,
// no surrogates, nothing above U+10FFFF). False, with the cursor on the bad sequence, when
// one is not. Plain ASCII is skipped eight bytes at a time.
bool JsonParser::skipPlainRun() {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // Nonzero exactly when some byte of word is zero; XOR with a repeated byte turns the bytes
    // equal to it into zeros.
    auto hasZeroByte = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    const unsigned char* p = cursor_;
    while (true) {
        while (end_ - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // Flags a quote, a backslash or, by the third term, a byte below 0x20 somewhere in the
            // eight bytes.
            std::uint64_t stops = hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\')) |
                                  ((word - ones * 0x20) & ~word & highs);
            // A flagged stop or any byte with its high bit set sends the word to the byte-by-byte
            // loop below, which decides exactly.
            if ((stops | word) & highs) break;
            p += 8;
        }
        if (p == end_) break;
        unsigned char c = *p;
        if (c < 0x80) {
            if (stringStops[c]) break;
            ++p;
            continue;
        }
        // A run of non-ASCII characters (Chinese text) is checked without going back to
        // the ASCII fast path between characters.
        do {
            // continuation reads p[at] only after the length check before it has passed, since &&
            // evaluates left to right.
            auto continuation = [p](std::ptrdiff_t at) { return (p[at] & 0xC0) == 0x80; };
            std::ptrdiff_t left = end_ - p;
            bool valid = false;
            std::ptrdiff_t length = 0;
            // Three-byte leads: E0 needs a second byte of at least A0 (shorter forms are overlong)
            // and ED at most 9F (higher would encode a surrogate).
            if (c >= 0xE0 && c < 0xF0) {
                length = 3;
                valid = left >= 3 && continuation(1) && continuation(2) && !(c == 0xE0 && p[1] < 0xA0) &&
                        !(c == 0xED && p[1] > 0x9F);
            } else if (c >= 0xC2 && c < 0xE0) {
                // C0 and C1 could only encode ASCII in overlong form, so two-byte leads start at
                // C2; é arrives as C3 A9 and passes here.
                length = 2;
                valid = left >= 2 && continuation(1);
            } else if (c >= 0xF0 && c < 0xF5) {
                // F0 needs a second byte of at least 90 (else overlong) and F4 at most 8F (else
                // above U+10FFFF); leads from F5 up and stray continuation bytes leave valid
                // false.
                length = 4;
                valid = left >= 4 && continuation(1) && continuation(2) && continuation(3) &&
                        !(c == 0xF0 && p[1] < 0x90) && !(c == 0xF4 && p[1] > 0x8F);
            }
            if (!valid) {
                cursor_ = p;
                return false;
            }
            p += length;
        } while (p != end_ && (c = *p) >= 0x80);
    }
    cursor_ = p;
    return true;
}

// Plain runs are taken whole; their ends are ASCII, so a multi-byte character is never
// split between two runs.
bool JsonParser::scanString(std::string_view& text) {
    // escaped turns true at the first backslash: until then the result is a view into the input,
    // afterwards it is built in scratch_. For the characters a, backslash, n, b, scratch_ becomes
    // a, newline, b.
    bool escaped = false;
    while (true) {
        const unsigned char* run = cursor_;
        if (!skipPlainRun()) {
            addErrorWithCode(Code::unicode, "Broken unicode character");
            return false;
        }
        std::string_view piece(reinterpret_cast<const char*>(run), static_cast<std::size_t>(cursor_ - run));
        if (atEnd()) {
            addErrorWithCode(Code::endOfInput, "Unexpected EOF while parsing string");
            return false;
        }
        unsigned char c = *cursor_;
        if (c == '"') {
            ++cursor_;
            if (!escaped) {
                text = piece;
            } else {
                scratch_.append(piece);
                // text then points into scratch_, which the next escaped string clears and
                // rewrites, so callers must use it before scanning another string.
                text = scratch_;
            }
            return true;
        }
        // skipPlainRun stops only at a quote, a backslash, a control byte or the end, so anything
        // else here is a byte below 0x20.
        if (c != '\\') {
            addErrorWithCode(Code::controlCharacter, hexMessage("Unescaped control character '0x%x'", c));
            return false;
        }
        if (!escaped) {
            // scratch_ is cleared only at a string's first escape, so pieces of earlier strings
            // never leak in.
            scratch_.clear();
            escaped = true;
        }
        scratch_.append(piece);
        ++cursor_;
        if (atEnd()) {
            addErrorWithCode(Code::endOfInput, "Unexpected EOF while parsing string");
            return false;
        }
        c = *cursor_++;
        switch (c) {
        case '"':
        case '\\':
        case '/': scratch_ += static_cast<char>(c); break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        case 'u':
            if (!scanUnicodeEscape()) {
                addErrorWithCode(Code::unicode, "Broken unicode character");
                return false;
            }
            break;
        // Any other escaped byte, such as x, fails with its value in hex.
        default:
            addErrorWithCode(Code::escape, hexMessage("Illegal escape sequence '0x%x'", c));
            return false;
        }
    }
}

bool JsonParser::scanUnicodeEscape() {
    unsigned unit = 0;
    if (!scanHexQuad(unit)) {
        addErrorWithCode(Code::unicode, "Missing hex quad");
        return false;
    }
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        unsigned low = 0;
        bool escapeFollows = end_ - cursor_ >= 2 && cursor_[0] == '\\' && cursor_[1] == 'u';
        if (!escapeFollows || (cursor_ += 2, !scanHexQuad(low))) {
            addErrorWithCode(Code::unicode, "Missing low character in surrogate pair");
            return false;
        }
        if (low < 0xDC00 || low > 0xDFFF) {
            addErrorWithCode(Code::unicode, "Invalid low surrogate char");
            return false;
        }
        code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // A low surrogate with no high one before it is rejected.
        addErrorWithCode(Code::unicode, "Invalid high character in surrogate pair");
        return false;
    }
    appendUtf8(scratch_, code);
    return true;
}

// Reads exactly four hex digits, most significant first, moving cursor_ past each; for example
// 00e9 gives 0xE9. It stops at the first non-hex byte or the end, with cursor_ left on it.
bool JsonParser::scanHexQuad(unsigned& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = atEnd() ? -1 : hexDigit(*cursor_);
        if (digit < 0) {
            addErrorWithCode(Code::unicode, "Missing hex digit in quad");
            return false;
        }
        unit = unit * 16 + static_cast<unsigned>(digit);
        ++cursor_;
    }
    return true;
}

} // namespace tendril
