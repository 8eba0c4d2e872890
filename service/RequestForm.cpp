/*
 * Reads one request's fields and files into a RequestForm, enforcing FormLimits while the body
 * arrives. readForm adds the query parameters first, then checks the declared length, then streams
 * either a URL-encoded or a multipart body. Every text field goes through addField for its size
 * and UTF-8 checks. A refusal carries the HTTP status and whether part of the body is still
 * unread. A body over a limit is still read and dropped, up to drainBytes. Because fields.emplace
 * keeps the first value for a name, query parameters win over body fields with the same name.
 */
#include "RequestForm.h"

#include "TextRules.h"

#include <httplib.h>

namespace tendril::service {

namespace {

const char* const tooLarge = "提交的内容太大了";
const char* const notUtf8 = "提交的文字含有无法识别的字符，请使用UTF-8编码";

FormRefusal refusal(int status, const char* message, bool bodyLeft = false) {
    return FormRefusal{status, message, bodyLeft};
}

std::optional<std::size_t> declaredLength(const httplib::Request& request) {
    if (!request.has_header("Content-Length")) return std::nullopt;
    std::string value = request.get_header_value("Content-Length");
    std::size_t length = 0;
    for (char c : value) {
        // Any non-digit, or a value that would overflow, reads as SIZE_MAX and so exceeds every
        // limit: "12a" gives SIZE_MAX, and an empty value gives 0. The bound (SIZE_MAX - 9) / 10
        // keeps length * 10 + 9 within size_t.
        if (c < '0' || c > '9' || length > (SIZE_MAX - 9) / 10) return SIZE_MAX;
        length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    return length;
}

std::optional<FormRefusal> addField(RequestForm& form, const FormLimits& limits, std::string name,
                                    std::string value) {
    // Size is checked before UTF-8, so a field that is both too long and not UTF-8 gets 413.
    if (value.size() > limits.fieldLimit(name)) return refusal(413, tooLarge);
    if (!isUtf8(name) || !isUtf8(value)) return refusal(200, notUtf8);
    form.fields.emplace(std::move(name), std::move(value));
    return std::nullopt;
}

// Reads what is left of a refused body without keeping it, up to the drain limit.
FormRefusal drained(const httplib::ContentReader& reader, const FormLimits& limits, std::size_t alreadyRead,
                    bool multipart) {
    std::size_t total = alreadyRead;
    auto drop = [&](const char*, std::size_t length) {
        total += length;
        // Returning false stops the reader once the total passes drainBytes. The rest stays unread
        // and the refusal is marked bodyLeft.
        return total <= limits.drainBytes;
    };
    bool complete =
        multipart ? reader([](const httplib::MultipartFormData&) { return true; }, drop) : reader(drop);
    return refusal(413, tooLarge, !complete);
}

std::optional<FormRefusal> readUrlEncoded(const httplib::ContentReader& reader, const FormLimits& limits,
                                          RequestForm& form) {
    std::string body;
    std::size_t total = 0;
    bool overLimit = false;
    bool complete = reader([&](const char* data, std::size_t length) {
        total += length;
        if (total > limits.urlEncodedBytes) overLimit = true;
        // Once past the limit, bytes are counted but not kept.
        if (overLimit) return total <= limits.drainBytes;
        body.append(data, length);
        return true;
    });
    if (overLimit) return refusal(413, tooLarge, !complete);
    if (!complete) return refusal(400, "请求不完整", true);
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    for (auto& [name, value] : params)
        if (auto refused = addField(form, limits, name, value)) return refused;
    return std::nullopt;
}

std::optional<FormRefusal> readMultipart(const httplib::ContentReader& reader, const FormLimits& limits,
                                         RequestForm& form) {
    struct Part {
        httplib::MultipartFormData header;
        std::string content;
        bool isFile = false;
    };
    std::optional<Part> part;
    std::optional<FormRefusal> refused;
    std::size_t total = 0;
    auto finishPart = [&] {
        if (!part) return true;
        if (part->isFile) {
            // Only the first file part with a given name is kept; later ones are dropped.
            if (!form.files.contains(part->header.name))
                form.files.emplace(
                    part->header.name,
                    FilePart{part->header.filename, part->header.content_type, std::move(part->content)});
        } else {
            refused = addField(form, limits, part->header.name, std::move(part->content));
        }
        part.reset();
        return !refused;
    };
    bool complete = reader(
        [&](const httplib::MultipartFormData& header) {
            if (refused) return true;
            if (!finishPart()) return true;
            part = Part{header, {}, !header.filename.empty()};
            return true;
        },
        [&](const char* data, std::size_t length) {
            total += length;
            // After a refusal there is no current part, so incoming data is only counted toward
            // the drain limit.
            if (refused) return total <= limits.drainBytes;
            std::size_t limit = part->isFile ? limits.fileBytes : limits.fieldLimit(part->header.name);
            // total counts the whole body across all parts, while content.size() measures only the
            // current part against its own limit.
            if (total > limits.multipartBytes || part->content.size() + length > limit) {
                refused = refusal(413, tooLarge);
                part.reset();
                return total <= limits.drainBytes;
            }
            part->content.append(data, length);
            return true;
        });
    if (refused) {
        refused->bodyLeft = !complete;
        return refused;
    }
    if (!complete) return refusal(400, "请求不完整", true);
    // The last part has no following header to close it, so it is finished here, and its field can
    // still be refused.
    finishPart();
    return refused;
}

} // namespace

std::size_t FormLimits::fieldLimit(std::string_view name) const {
    auto found = largeFields.find(name);
    return found == largeFields.end() ? fieldBytes : found->second;
}

std::optional<FormRefusal> readForm(const httplib::Request& request, const httplib::ContentReader& reader,
                                    const FormLimits& limits, RequestForm& form) {
    for (const auto& [name, value] : request.params)
        if (auto refused = addField(form, limits, name, value)) return refused;
    bool multipart = request.is_multipart_form_data();
    auto declared = declaredLength(request);
    // A declared length over the limit is refused before any body is read. Past drainBytes nothing
    // is read at all.
    if (declared && *declared > (multipart ? limits.multipartBytes : limits.urlEncodedBytes)) {
        if (*declared > limits.drainBytes) return refusal(413, tooLarge, true);
        return drained(reader, limits, 0, multipart);
    }
    if (multipart) return readMultipart(reader, limits, form);
    return readUrlEncoded(reader, limits, form);
}

} // namespace tendril::service
