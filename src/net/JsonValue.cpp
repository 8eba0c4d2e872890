/*
 * Implements the value type of the JSON codec. Short texts live inline in the value, longer texts
 * in one counted block, and arrays and objects in counted payloads that copies share until
 * ensureContainer clones them before a change. Objects keep insertion order and switch from linear
 * search to an open-addressed index past 24 members. Destruction and equality walk trees with
 * explicit work lists. The numeric accessors convert the stored text on demand, saturating instead
 * of overflowing.
 */
#include "net/JsonValue.h"

#include "net/JsonPayload.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace tendril {
namespace detail {

namespace {

// Maps a key to one of 64 bits from its length and its first and last bytes. For "id", 2*31 +
// 'i'*7 + 'd' = 62 + 735 + 100 = 897, and 897 & 63 = 1. Different keys may share a bit, which only
// costs a scan, never a wrong answer.
std::uint64_t keySignature(std::string_view key) {
    std::size_t mix = key.size() * 31;
    if (!key.empty())
        mix += static_cast<unsigned char>(key.front()) * 7u + static_cast<unsigned char>(key.back());
    return std::uint64_t{1} << (mix & 63);
}

} // namespace

// Linear probing over a power-of-two table: returns the slot holding the key, or the first free
// slot if the key is absent. The table is kept at most half full, so a free slot always ends the
// probe.
std::size_t JsonObjectPayload::slotOf(std::string_view key) const {
    std::size_t mask = slots.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(key)&mask;
    while (slots[slot] != 0 && entries[slots[slot] - 1].first != key) slot = (slot + 1) & mask;
    return slot;
}

// Slot counts are 64 or a doubling of it, so they stay powers of two as the mask needs. Keys are
// unique, so each entry lands on a free slot.
void JsonObjectPayload::rebuildIndex(std::size_t slotCount) {
    slots.assign(slotCount, 0);
    for (std::size_t position = 0; position < entries.size(); ++position)
        slots[slotOf(entries[position].first)] = static_cast<std::uint32_t>(position + 1);
}

const JsonValue* JsonObjectPayload::find(std::string_view key) const {
    // An empty index means the object is still small, so a plain scan is cheap.
    if (slots.empty()) {
        for (const auto& entry : entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    std::uint32_t found = slots[slotOf(key)];
    return found == 0 ? nullptr : &entries[found - 1].second;
}

void JsonObjectPayload::insertOrAssign(std::string&& key, JsonValue&& value) {
    if (slots.empty()) {
        // A clear bit proves the key is new and skips the scan. A set bit may be a collision, so
        // it falls through to a real comparison and appends if none matches.
        std::uint64_t bit = keySignature(key);
        if ((keyBits & bit) != 0) {
            for (auto& entry : entries) {
                if (entry.first == key) {
                    entry.second = std::move(value);
                    return;
                }
            }
        }
        keyBits |= bit;
        entries.emplace_back(std::move(key), std::move(value));
        // The 25th member builds a 64-slot index; keyBits is not consulted again after this.
        if (entries.size() > linearLimit) rebuildIndex(64);
        return;
    }
    std::size_t slot = slotOf(key);
    // slotOf found the key, so the value is replaced and the member keeps its position.
    if (slots[slot] != 0) {
        entries[slots[slot] - 1].second = std::move(value);
        return;
    }
    entries.emplace_back(std::move(key), std::move(value));
    // Keeps the table at most half full: with 64 slots the 33rd member (66 > 64) rebuilds to 128.
    // Otherwise the free slot slotOf found is still free and takes the new position plus one.
    if (entries.size() * 2 > slots.size())
        rebuildIndex(slots.size() * 2);
    else
        slots[slot] = static_cast<std::uint32_t>(entries.size());
}

JsonTextPayload* JsonTextPayload::create(std::string_view text) {
    // Header and text bytes share one allocation, and text() reads the bytes right after the
    // header; no terminating zero is stored.
    void* block = ::operator new(sizeof(JsonTextPayload) + text.size());
    auto* payload = ::new (block) JsonTextPayload();
    payload->size = text.size();
    std::memcpy(static_cast<char*>(block) + sizeof(JsonTextPayload), text.data(), text.size());
    return payload;
}

// Pairs with create: the placement-constructed header is destroyed and the raw block is returned
// to operator delete.
void JsonTextPayload::destroy(JsonTextPayload* payload) {
    payload->~JsonTextPayload();
    ::operator delete(payload);
}

} // namespace detail

namespace {

using detail::JsonArrayPayload;
using detail::JsonObjectPayload;
using detail::JsonTextPayload;

// Lookups that miss return a reference to this one static None, so the reference stays valid and
// lookups can be chained.
const JsonValue& noneValue() {
    static const JsonValue none;
    return none;
}

// Reads the integer part of a real number, saturating at the range of long long.
long long truncateToInteger(double value) {
    if (std::isnan(value)) return 0;
    // This literal rounds to 2^63 as a double, so anything at or beyond it saturates. 1e19 gives
    // the maximum, and -3.7 truncates toward zero to -3.
    constexpr double limit = 9223372036854775807.0;
    if (value >= limit) return std::numeric_limits<long long>::max();
    if (value <= -limit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// A real from the longest number at the start of `text` (after an optional sign), the way
// a service's numeric strings are read. Out-of-range results become infinity or zero.
double leadingReal(std::string_view text) {
    bool negative = false;
    // from_chars rejects a leading '+', so the sign is taken here; a second sign, as in "--5",
    // reads as 0.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] == '-' || text[0] == '+') return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves the value untouched on overflow, so the direction is read from the
    // exponent: "1e-400" becomes 0 and "1e400" becomes infinity. Trailing text is ignored, so
    // "12abc" reads as 12.
    if (error == std::errc::result_out_of_range) {
        std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
        auto exponent = number.find_first_of("eE");
        bool tiny =
            exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

// Skips space plus tab, line feed, vertical tab, form feed and carriage return.
std::string_view skipLeadingBlanks(std::string_view text) {
    while (!text.empty() && (text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))) text.remove_prefix(1);
    return text;
}

// The leading integer of a text: optional sign, then digits; saturates on overflow.
long long leadingInteger(std::string_view text) {
    text = skipLeadingBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    bool overflow = false;
    // Stops at the first non-digit, so "42px" gives 42 and an empty text gives 0.
    for (char c : text) {
        if (c < '0' || c > '9') break;
        auto digit = static_cast<unsigned long long>(c - '0');
        // Checks that magnitude * 10 + digit fits before it could wrap. After an overflow the
        // remaining digits are read but ignored.
        if (magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / 10) overflow = true;
        if (!overflow) magnitude = magnitude * 10 + digit;
    }
    constexpr auto maxPositive = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // A negative result may reach 2^63, one past the largest positive value. That exact magnitude
    // is returned as the minimum directly, since negating it as a long long would overflow.
    if (negative) {
        if (overflow || magnitude > maxPositive + 1) return std::numeric_limits<long long>::min();
        return magnitude == maxPositive + 1 ? std::numeric_limits<long long>::min()
                                            : -static_cast<long long>(magnitude);
    }
    if (overflow || magnitude > maxPositive) return std::numeric_limits<long long>::max();
    return static_cast<long long>(magnitude);
}

// Number texts without a fraction or exponent take the exact integer path, so "9007199254740993"
// keeps its last digit, which a double would round away.
bool isPlainInteger(std::string_view text) { return text.find_first_of(".eE") == std::string_view::npos; }

} // namespace

// Checks the JSON number grammar against the whole text: optional minus, then a lone 0 or digits
// not starting with 0, then an optional fraction with at least one digit, then an optional
// exponent with an optional sign and at least one digit. "01" fails because the 1 is left over
// after the 0; "1.", "-" and "+1" fail too.
bool isJsonNumberText(std::string_view text) {
    std::size_t i = 0;
    auto digitAt = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (i < text.size() && text[i] == '-') ++i;
    if (!digitAt(i)) return false;
    if (text[i] == '0') {
        ++i;
    } else {
        while (digitAt(i)) ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digitAt(i)) return false;
        while (digitAt(i)) ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digitAt(i)) return false;
        while (digitAt(i)) ++i;
    }
    return i == text.size();
}

JsonValue::JsonValue(const JsonValue& other) noexcept
    : kind_(other.kind_), smallLength_(other.smallLength_), payload_(other.payload_) {
    std::memcpy(small_, other.small_, smallCapacity);
    // The source already holds a reference, so the count cannot reach zero meanwhile and a relaxed
    // increment suffices.
    if (payload_) payload_->references.fetch_add(1, std::memory_order_relaxed);
}

JsonValue& JsonValue::operator=(const JsonValue& other) noexcept {
    if (this != &other) {
        // The temporary takes its own reference first, so other's payload stays alive even if
        // other sits inside the tree this value gives up.
        JsonValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Dropping the last reference to a deeply nested value must not recurse once per level
// (a parse with no depth limit can build millions of levels), so containers hand their
// uniquely held children to a work list instead of destroying them in place.
void JsonValue::release() noexcept {
    // Clearing payload_ first makes a second call do nothing. Only the holder whose decrement took
    // the count from 1 to 0 goes on to free anything.
    detail::JsonPayload* payload = std::exchange(payload_, nullptr);
    if (!payload || payload->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (kind_ == Kind::String || kind_ == Kind::Number) {
        JsonTextPayload::destroy(static_cast<JsonTextPayload*>(payload));
        return;
    }
    std::vector<std::pair<Kind, detail::JsonPayload*>> pending{{kind_, payload}};
    // A child container held only by its parent is detached and queued, so when the parent's
    // vector is destroyed that child has no payload left to free. Shared children stay in place
    // and keep their data for their other holders.
    auto takeChild = [&pending](JsonValue& child) {
        if ((child.kind_ == Kind::Array || child.kind_ == Kind::Object) && child.payload_ &&
            child.payload_->references.load(std::memory_order_acquire) == 1)
            pending.emplace_back(child.kind_, std::exchange(child.payload_, nullptr));
    };
    while (!pending.empty()) {
        auto [kind, container] = pending.back();
        pending.pop_back();
        if (kind == Kind::Array) {
            // The unique_ptr frees this payload at the end of the iteration, after its uniquely
            // held children have been detached.
            std::unique_ptr<JsonArrayPayload> array(static_cast<JsonArrayPayload*>(container));
            for (auto& item : array->items) takeChild(item);
        } else {
            std::unique_ptr<JsonObjectPayload> object(static_cast<JsonObjectPayload*>(container));
            for (auto& entry : object->entries) takeChild(entry.second);
        }
    }
}

JsonValue JsonValue::makeText(Kind kind, std::string_view text) {
    JsonValue value;
    value.kind_ = kind;
    // Texts up to smallCapacity bytes are stored inline with no allocation; longer ones get a
    // counted block.
    if (text.size() <= smallCapacity) {
        value.smallLength_ = static_cast<std::uint8_t>(text.size());
        if (!text.empty()) std::memcpy(value.small_, text.data(), text.size());
    } else {
        value.payload_ = JsonTextPayload::create(text);
    }
    return value;
}

JsonValue JsonValue::null() {
    JsonValue value;
    value.kind_ = Kind::Null;
    return value;
}

JsonValue JsonValue::boolean(bool flag) {
    JsonValue value;
    value.kind_ = Kind::Bool;
    value.small_[0] = flag ? 1 : 0;
    return value;
}

JsonValue JsonValue::number(std::string_view text) {
    // Text that is not a valid JSON number, such as "1e" or " 5", yields a None value rather than
    // a number.
    if (!isJsonNumberText(text)) return JsonValue();
    return makeText(Kind::Number, text);
}

JsonValue JsonValue::number(long long integer) {
    // 24 bytes cover the longest output, "-9223372036854775808", at 20 characters.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, integer);
    return makeText(Kind::Number, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

JsonValue JsonValue::string(std::string_view text) { return makeText(Kind::String, text); }

JsonValue JsonValue::array(std::initializer_list<JsonValue> items) {
    JsonValue value;
    value.ensureContainer(Kind::Array);
    static_cast<JsonArrayPayload*>(value.payload_)->items.assign(items.begin(), items.end());
    return value;
}

JsonValue JsonValue::object(std::initializer_list<Entry> entries) {
    JsonValue value;
    // A key repeated in the list replaces the earlier value in the earlier position, so
    // {"a",1},{"a",2} yields one member a with the value 2.
    auto* object = static_cast<JsonObjectPayload*>(value.ensureContainer(Kind::Object));
    for (const auto& entry : entries)
        object->insertOrAssign(std::string(entry.first), JsonValue(entry.second));
    return value;
}

std::string_view JsonValue::kindName() const {
    switch (kind_) {
    case Kind::None: return "none";
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    }
    // Reached only for a kind value outside the enumerators.
    return "none";
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    // Non-objects and missing keys both give None, so v["a"]["b"] yields None rather than failing
    // when "a" is absent or not an object.
    if (kind_ != Kind::Object) return noneValue();
    const JsonValue* found = static_cast<const JsonObjectPayload*>(payload_)->find(key);
    return found ? *found : noneValue();
}

const JsonValue& JsonValue::element(std::size_t index) const {
    auto elements = items();
    return index < elements.size() ? elements[index] : noneValue();
}

bool JsonValue::contains(std::string_view key) const {
    return kind_ == Kind::Object && static_cast<const JsonObjectPayload*>(payload_)->find(key) != nullptr;
}

std::size_t JsonValue::size() const {
    if (kind_ == Kind::Array) return static_cast<const JsonArrayPayload*>(payload_)->items.size();
    if (kind_ == Kind::Object) return static_cast<const JsonObjectPayload*>(payload_)->entries.size();
    return 0;
}

std::span<const JsonValue> JsonValue::items() const {
    if (kind_ != Kind::Array) return {};
    return static_cast<const JsonArrayPayload*>(payload_)->items;
}

std::span<const JsonValue::Entry> JsonValue::entries() const {
    if (kind_ != Kind::Object) return {};
    return static_cast<const JsonObjectPayload*>(payload_)->entries;
}

std::string_view JsonValue::textView() const {
    if (kind_ != Kind::String && kind_ != Kind::Number) return {};
    // The view points into the payload or into this value's inline bytes, so it must not outlive
    // the value or a change to it.
    if (payload_) return static_cast<const JsonTextPayload*>(payload_)->text();
    return std::string_view(small_, smallLength_);
}

std::optional<std::string> JsonValue::text() const {
    if (kind_ != Kind::String && kind_ != Kind::Number) return std::nullopt;
    return std::string(textView());
}

std::string JsonValue::textOr(std::string fallback) const {
    if (kind_ != Kind::String && kind_ != Kind::Number) return fallback;
    return std::string(textView());
}

long long JsonValue::intValue() const {
    switch (kind_) {
    case Kind::Bool: return boolValue() ? 1 : 0;
    // Strings read their leading integer after blanks, so "  -12abc" gives -12 and "12.7" gives
    // 12.
    case Kind::String: return leadingInteger(textView());
    case Kind::Number:
        // Reals go through a double and are truncated: "3.9e2" gives 390, and "1e30" saturates to
        // the maximum.
        if (isPlainInteger(textView())) return leadingInteger(textView());
        return truncateToInteger(leadingReal(textView()));
    default: return 0;
    }
}

double JsonValue::doubleValue() const {
    switch (kind_) {
    case Kind::Bool: return boolValue() ? 1 : 0;
    // Only strings skip leading blanks before reading.
    case Kind::String: return leadingReal(skipLeadingBlanks(textView()));
    case Kind::Number: return leadingReal(textView());
    default: return 0;
    }
}

void JsonValue::makeUnique() {
    // Copy-on-write: a payload with a single holder is changed in place, and only a shared one is
    // cloned.
    if (!payload_ || payload_->references.load(std::memory_order_acquire) == 1) return;
    detail::JsonPayload* copy = nullptr;
    if (kind_ == Kind::Array) {
        auto array = std::make_unique<JsonArrayPayload>();
        array->items = static_cast<const JsonArrayPayload*>(payload_)->items;
        copy = array.release();
    } else if (kind_ == Kind::Object) {
        auto object = std::make_unique<JsonObjectPayload>();
        const auto* source = static_cast<const JsonObjectPayload*>(payload_);
        // Copying the entries shares each child by bumping its count. The index and keyBits come
        // along, so lookups work in the clone without a rebuild.
        object->entries = source->entries;
        object->slots = source->slots;
        object->keyBits = source->keyBits;
        copy = object.release();
    } else {
        return; // texts are never changed in place, so sharing them is always fine
    }
    // Drops this value's reference to the shared original, which other holders keep, before taking
    // the clone.
    release();
    payload_ = copy;
}

detail::JsonPayload* JsonValue::ensureContainer(Kind kind) {
    // A None value becomes the requested container with a fresh, unshared payload.
    if (kind_ == Kind::None) {
        kind_ = kind;
        if (kind == Kind::Array)
            payload_ = std::make_unique<JsonArrayPayload>().release();
        else
            payload_ = std::make_unique<JsonObjectPayload>().release();
        return payload_;
    }
    // Any other value must already be that kind. The caller is about to change the payload, so a
    // shared one is cloned first.
    assert(kind_ == kind && "set() needs an object and append() an array");
    makeUnique();
    return payload_;
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
    // Values of other kinds are left unchanged and still returned for chaining.
    if (kind_ != Kind::None && kind_ != Kind::Object) return *this;
    static_cast<JsonObjectPayload*>(ensureContainer(Kind::Object))
        ->insertOrAssign(std::string(key), std::move(value));
    return *this;
}

JsonValue& JsonValue::append(JsonValue value) {
    if (kind_ != Kind::None && kind_ != Kind::Array) return *this;
    static_cast<JsonArrayPayload*>(ensureContainer(Kind::Array))->items.push_back(std::move(value));
    return *this;
}

void JsonValue::reserve(std::size_t count) {
    // None values stay None. Reserving still clones a shared payload.
    if (kind_ == Kind::Array)
        static_cast<JsonArrayPayload*>(ensureContainer(Kind::Array))->items.reserve(count);
    else if (kind_ == Kind::Object)
        static_cast<JsonObjectPayload*>(ensureContainer(Kind::Object))->entries.reserve(count);
}

// Walks both trees side by side with an explicit stack, so comparing deep values cannot
// exhaust the call stack.
bool operator==(const JsonValue& left, const JsonValue& right) {
    using Kind = JsonValue::Kind;
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&left, &right}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (a->kind() != b->kind()) return false;
        // Two sides holding the same payload are equal without a walk. Inline values have no
        // payload and are compared below.
        if (a->payload_ && a->payload_ == b->payload_) continue;
        switch (a->kind()) {
        case Kind::None:
        case Kind::Null: break;
        case Kind::Bool:
            if (a->boolValue() != b->boolValue()) return false;
            break;
        case Kind::Number:
        case Kind::String:
            // Numbers compare by text, so 1.0 and 1 differ.
            if (a->textView() != b->textView()) return false;
            break;
        case Kind::Array: {
            auto itemsA = a->items();
            auto itemsB = b->items();
            if (itemsA.size() != itemsB.size()) return false;
            for (std::size_t i = 0; i < itemsA.size(); ++i) pending.emplace_back(&itemsA[i], &itemsB[i]);
            break;
        }
        case Kind::Object: {
            // Keys are unique within an object, so equal sizes plus every key of one found in the
            // other means the key sets match in any order: {"a":1,"b":2} equals {"b":2,"a":1}.
            if (a->size() != b->size()) return false;
            for (const auto& [key, value] : a->entries()) {
                const auto* other = static_cast<const JsonObjectPayload*>(b->payload_)->find(key);
                if (!other) return false;
                pending.emplace_back(&value, other);
            }
            break;
        }
        }
    }
    return true;
}

} // namespace tendril
