#pragma once

#include "platform/foundation/Bytes.h"

#include <map>
#include <string>
#include <string_view>

namespace tendril {

// One field of a multipart form: a text (sent as UTF-8) or the bytes of a JPEG, which go
// out as the file part "image.jpg".
struct FormValue {
    enum class Kind { Text, Jpeg };
    Kind kind = Kind::Text;
    platform::Bytes data;

    static FormValue text(std::string value) { return {Kind::Text, std::move(value)}; }
    static FormValue jpeg(platform::Bytes bytes) { return {Kind::Jpeg, std::move(bytes)}; }
};

// Field name → value. The body lists the fields in this table's order (by name); the
// service identifies fields by name only.
using PostDictionary = std::map<std::string, FormValue, std::less<>>;

inline constexpr std::string_view multipartBoundary = "------------0x0x0x0x0x0x0x0x";

// The fixed boundary, unless some value contains it (a description can say anything, and
// a picture's bytes are arbitrary): then the boundary gets a random tail until no value
// contains it, so no value can end its part early and forge fields. The service reads the
// boundary from the Content-Type header either way.
std::string chooseBoundary(const PostDictionary& fields);

// The multipart/form-data body of the fields with `boundary`. Field names are our own
// constants and must not hold quotes or line breaks.
platform::Bytes generateFormDataFromPostDictionary(const PostDictionary& fields,
                                                   std::string_view boundary = multipartBoundary);

} // namespace tendril
