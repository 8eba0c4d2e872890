#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tendril::platform {

// A stretch of text counted in characters (Unicode code points), as text inputs report
// the place a change happens.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The number of characters in UTF-8 `text`.
std::size_t characterCount(std::string_view text);
// `text` with the characters in `range` replaced (a range past the end is cut to the end).
std::string replacingCharacters(std::string_view text, TextRange range, std::string_view replacement);

enum class ReturnKeyType { Default, Go, Done, Send, Search, Next, Join };
enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress, Url, ASCIICapable };

// What the keyboard types into: the first responder when it is a text field or text view.
class TextInput {
public:
    virtual ~TextInput() = default;
    // Types `text` at the end, asking the delegate first; answers whether it was taken.
    virtual bool insertText(const std::string& text) = 0;
    virtual bool deleteBackward() = 0;
    virtual void returnKeyPressed() = 0;
    // The on-screen keyboard titles its return key and picks its caps after these.
    virtual ReturnKeyType returnKeyType() const { return ReturnKeyType::Default; }
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
};

} // namespace tendril::platform
