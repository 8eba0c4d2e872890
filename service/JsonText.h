#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::service {

// Writes compact JSON text straight into a string, for the long lists where building a
// JsonValue first costs more than the rest of the call. Keys and strings must be UTF-8
// (every stored text is checked on the way in); the caller pairs begin and end calls.
class JsonText {
public:
    explicit JsonText(std::size_t expectedBytes = 1024) { out_.reserve(expectedBytes); }
    JsonText& beginObject();
    JsonText& endObject();
    JsonText& beginArray();
    JsonText& endArray();
    JsonText& key(std::string_view name);
    JsonText& string(std::string_view value);
    JsonText& number(std::int64_t value);

    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void separate();

    std::string out_;
    // One entry per open object or array: whether it has a member yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

} // namespace tendril::service
