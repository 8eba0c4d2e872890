/*
 * Serialises a JsonValue without recursion. writeValue writes a scalar directly, or opens a
 * container by emitting its bracket and pushing a Frame. write's loop then works on the last
 * frame, emitting one member or element per pass and closing the container once its next index
 * reaches its size. depth_ counts open containers against maxDepth(), and both entry points reset
 * it and the error trace first.
 */
#include "net/JsonWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

namespace tendril {
namespace {

namespace Code = JsonErrorCode;

// Only control bytes below 0x20, the quote and the backslash are escaped; every byte from 0x20 up,
// UTF-8 included, is copied unchanged.
constexpr std::array<bool, 256> needsEscape = [] {
    std::array<bool, 256> escape{};
    for (int c = 0; c < 0x20; ++c) escape[c] = true;
    escape['"'] = true;
    escape['\\'] = true;
    return escape;
}();

} // namespace

std::optional<std::string> JsonWriter::stringWithObject(const JsonValue& value) {
    clearErrorTrace();
    depth_ = 0;
    if (!value.isArray() && !value.isObject()) {
        addErrorWithCode(Code::fragment, "Not valid type for JSON");
        return std::nullopt;
    }
    std::string out;
    if (!write(value, out)) return std::nullopt;
    return out;
}

std::optional<std::string> JsonWriter::stringWithFragment(const JsonValue& value) {
    clearErrorTrace();
    depth_ = 0;
    std::string out;
    if (!write(value, out)) return std::nullopt;
    return out;
}

void JsonWriter::newLine(std::size_t level, std::string& out) const {
    out += '\n';
    out.append(2 * level, ' ');
}

bool JsonWriter::write(const JsonValue& root, std::string& out) {
    out.reserve(128);
    frames_.clear();
    bool written = writeValue(root, out);
    // The loop stops at the first failed value and leaves frames_ intact, so the error pass below
    // can name the open members.
    while (written && !frames_.empty()) {
        Frame& frame = frames_.back();
        bool object = frame.container->isObject();
        std::size_t count = frame.container->size();
        // In human-readable form {"a":[1]} writes "{", then "a" : [ at level 1, 1 at level 2, ] at
        // level 1 and } at level 0. An empty container closes right after its opening bracket.
        if (frame.next == count) {
            if (humanReadable_ && count > 0) newLine(frames_.size() - 1, out);
            out += object ? '}' : ']';
            frames_.pop_back();
            --depth_;
            continue;
        }
        // next is advanced before the value is written, so after a failure next - 1 is the member
        // that failed.
        std::size_t position = frame.next++;
        if (position > 0) out += ',';
        if (humanReadable_) newLine(frames_.size(), out);
        if (object) {
            // order holds sorted indexes only when sorting keys; otherwise the position indexes
            // entries directly.
            const auto& entry =
                frame.container->entries()[frame.order.empty() ? position : frame.order[position]];
            writeString(entry.first, out);
            out += humanReadable_ ? " : " : ":";
            // A container value pushes a frame, which may move frames_; the reference frame is not
            // used after this call.
            written = writeValue(entry.second, out);
        } else {
            written = writeValue(frame.container->items()[position], out);
        }
    }
    if (written) return true;
    // Every open object reports the member it could not write, innermost first.
    for (std::size_t level = frames_.size(); level-- > 0;) {
        const Frame& frame = frames_[level];
        if (!frame.container->isObject()) continue;
        // Every frame still open has next of at least 1. The innermost failed on member next - 1,
        // and each outer frame pushed its child just after advancing next.
        std::size_t position = frame.next - 1;
        const auto& key =
            frame.container->entries()[frame.order.empty() ? position : frame.order[position]].first;
        addErrorWithCode(Code::unsupported, "Unsupported value for key " + key + " in object");
        if (errorTrace_.size() >= maxTraceLength) break;
    }
    frames_.clear();
    return false;
}

bool JsonWriter::writeValue(const JsonValue& value, std::string& out) {
    switch (value.kind()) {
    case JsonValue::Kind::Null: out += "null"; return true;
    case JsonValue::Kind::Bool: out += value.boolValue() ? "true" : "false"; return true;
    case JsonValue::Kind::Number: out += value.textView(); return true;
    case JsonValue::Kind::String: writeString(value.textView(), out); return true;
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object: {
        // A maxDepth() of 0 means no limit. With a limit of 2, the root and its child open (depth_
        // 1 and 2), and a grandchild fails.
        if (maxDepth() != 0 && depth_ + 1 > maxDepth()) {
            addErrorWithCode(Code::depth, "Nested too deep");
            return false;
        }
        ++depth_;
        Frame frame{&value, 0, {}};
        // Sorting permutes member indexes by std::string's < and leaves the value itself
        // unchanged.
        if (value.isObject() && sortKeys_) {
            auto entries = value.entries();
            frame.order.resize(entries.size());
            std::iota(frame.order.begin(), frame.order.end(), std::size_t{0});
            std::sort(frame.order.begin(), frame.order.end(), [&entries](std::size_t a, std::size_t b) {
                return entries[a].first < entries[b].first;
            });
        }
        out += value.isObject() ? '{' : '[';
        frames_.push_back(std::move(frame));
        return true;
    }
    case JsonValue::Kind::None: break;
    }
    addErrorWithCode(Code::unsupported,
                     "JSON serialisation not supported for " + std::string(value.kindName()));
    return false;
}

void JsonWriter::writeString(std::string_view text, std::string& out) const {
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A run of plain bytes is copied in a single append when an escape or the end of the text
        // is reached.
        if (!needsEscape[c]) continue;
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

} // namespace tendril
