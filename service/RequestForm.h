#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
class ContentReader;
} // namespace httplib

namespace tendril::service {

struct FilePart {
    std::string filename;
    std::string contentType;
    std::string content;
};

// The fields of one API call: the query string, then a URL-encoded or multipart body.
// A name given twice keeps its first value.
struct RequestForm {
    std::map<std::string, std::string, std::less<>> fields;
    std::map<std::string, FilePart, std::less<>> files;
};

// How much a form may carry. Every limit is checked while the body is read, so a refused
// request never sits in memory whole.
struct FormLimits {
    std::size_t urlEncodedBytes = 0; // a whole URL-encoded body, as sent
    std::size_t multipartBytes = 0;  // a whole multipart body, as sent
    std::size_t fieldBytes = 0;      // one text field, decoded
    std::size_t fileBytes = 0;       // one file part
    // A refused body up to this size is still read (and dropped) so the client, which is
    // still sending, gets to read the answer and the connection stays usable.
    std::size_t drainBytes = 0;
    // Fields allowed more than fieldBytes (the phone book), by name.
    std::map<std::string, std::size_t, std::less<>> largeFields;

    std::size_t fieldLimit(std::string_view name) const;
};

// Why a form was refused, with the HTTP status to answer: 413 too large, 400 cut short,
// 200 for text that is not UTF-8 (a field the user typed, refused like any other).
struct FormRefusal {
    int status = 413;
    std::string message;
    // Part of the body is still unread: the connection cannot serve another request.
    bool bodyLeft = false;
};

// Reads the body through `reader`; fills `form` or answers why not. Text fields must be
// UTF-8: everything the service stores is served back as JSON text, and one byte that is
// not UTF-8 would make a whole list unreadable for the app.
std::optional<FormRefusal> readForm(const httplib::Request& request, const httplib::ContentReader& reader,
                                    const FormLimits& limits, RequestForm& form);

} // namespace tendril::service
