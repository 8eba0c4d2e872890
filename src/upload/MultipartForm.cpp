/*
 * Builds the multipart/form-data body of an upload. chooseBoundary picks a boundary that no field
 * value contains. generateFormDataFromPostDictionary then writes one part per field, in the map's
 * name order, and closes with the terminating boundary. The caller must pass the same chosen
 * boundary to the body and to the Content-Type header.
 */
#include "upload/MultipartForm.h"

#include <cassert>
#include <random>

namespace tendril {

namespace {

// This is a plain substring search over every value, text and JPEG bytes alike, and it stops at
// the first hit.
bool anyValueContains(const PostDictionary& fields, std::string_view boundary) {
    for (const auto& [name, value] : fields) {
        if (value.data.find(boundary) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string chooseBoundary(const PostDictionary& fields) {
    std::string boundary(multipartBoundary);
    if (!anyValueContains(fields, boundary)) {
        return boundary;
    }
    std::random_device random;
    static constexpr char digits[] = "0123456789abcdef";
    // Each pass appends one random hex digit and rescans all values. A longer boundary can still
    // occur inside a value, so the loop runs until no value contains it.
    do {
        boundary += digits[random() % 16];
    } while (anyValueContains(fields, boundary));
    return boundary;
}

platform::Bytes generateFormDataFromPostDictionary(const PostDictionary& fields, std::string_view boundary) {
    platform::Bytes body;
    for (const auto& [name, value] : fields) {
        assert(name.find_first_of("\"\r\n") == std::string::npos);
        // Each part opens with "--" plus the boundary. Only the final delimiter below also ends in
        // "--".
        body.append("--").append(boundary).append("\r\n");
        if (value.kind == FormValue::Kind::Jpeg) {
            body.append("Content-Disposition: form-data; name=\"")
                .append(name)
                .append("\"; filename=\"image.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n");
        } else {
            body.append("Content-Disposition: form-data; name=\"").append(name).append("\"\r\n\r\n");
        }
        body.append(value.data).append("\r\n");
    }
    body.append("--").append(boundary).append("--\r\n");
    return body;
}

} // namespace tendril
