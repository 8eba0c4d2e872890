/*
 * Builds the request body for a form, either percent-encoded pairs or a multipart body, and hands
 * it to HTTPRequest when the request starts. buildPostBody chooses the format: any file entry
 * makes the body multipart and routes it through writeMultipartBody, which writes it to a
 * temporary file. With pairs only, the body is built in memory. Both multipart paths share
 * writeMultipart for layout and pick a boundary that the content does not hold. The Content-Type
 * header then names the charset and the boundary in multipartBoundary_.
 */
#include "net/FormDataRequest.h"

#include "net/MultipartBoundary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace tendril {

namespace {

// A random boundary is found in content about once in 2^64 tries; more than a few misses
// means something else is wrong.
constexpr int maxBoundaryAttempts = 4;

// Bytes always percent-encoded by encodeURL, on top of control and non-ASCII bytes; space is
// listed, so it becomes %20 and never '+'.
constexpr std::string_view escapedCharacters = ":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`";

// Errors raised while building a body carry no underlying error.
HTTPRequestError buildError(int code, std::string description) {
    return HTTPRequestError{std::string(HTTPRequestErrorDomain), code, std::move(description), std::nullopt};
}

// unique_ptr only calls its deleter on a non-null pointer, so fclose is never handed null.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A name inside a part header: a quote or a line break would end the header early and let
// a name forge parts of its own, so they are escaped the way browsers do (%22, %0D, %0A).
std::string quotedName(const std::string& name) {
    std::string escaped;
    // For example, the name a"b becomes a%22b, and a name holding CRLF becomes a%0D%0Ab; all other
    // bytes pass as they are.
    for (char c : name) {
        if (c == '"') {
            escaped += "%22";
        } else if (c == '\r') {
            escaped += "%0D";
        } else if (c == '\n') {
            escaped += "%0A";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Writes the multipart body to `write`; file entries given by path are copied in chunks
// through `copyFile`, which answers false when the file cannot be read.
template <typename Write, typename CopyFile>
bool writeMultipart(const std::vector<std::pair<std::string, std::string>>& pairs,
                    const std::vector<FormDataRequest::FileEntry>& files,
                    const std::function<std::string(const std::string&)>& encode, const std::string& boundary,
                    Write write, CopyFile copyFile) {
    // The CRLF before the dashes belongs to the delimiter, not to the part, so a part's content
    // ends exactly where the delimiter starts.
    const std::string separator = "\r\n--" + boundary + "\r\n";
    // The first delimiter has no leading CRLF. Two pairs with boundary B give "--B\r\n", part one,
    // "\r\n--B\r\n", part two, "\r\n--B--\r\n".
    write("--" + boundary + "\r\n");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Header lines and values go through `encode`, so they are in the string encoding.
        // In-memory file data and copied files are written as raw bytes.
        write(encode("Content-Disposition: form-data; name=\"" + quotedName(pairs[i].first) + "\"\r\n\r\n"));
        write(encode(pairs[i].second));
        // A separator only goes between parts; the last part is closed by the final delimiter,
        // which brings its own CRLF.
        if (i + 1 < pairs.size() || !files.empty()) write(separator);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& entry = files[i];
        write(encode("Content-Disposition: form-data; name=\"" + quotedName(entry.key) + "\"; filename=\"" +
                     quotedName(entry.fileName) + "\"\r\n"));
        write(encode("Content-Type: " + entry.contentType + "\r\n\r\n"));
        if (const auto* bytes = std::get_if<platform::Bytes>(&entry.content)) {
            write(*bytes);
        } else if (!copyFile(std::get<std::filesystem::path>(entry.content))) {
            return false;
        }
        if (i + 1 < files.size()) write(separator);
    }
    // The closing delimiter ends with "--", marking the end of the body.
    write("\r\n--" + boundary + "--\r\n");
    return true;
}

// A boundary that occurs in a part's content would end that part early and let the rest
// of the content pass for parts of its own. Values and in-memory data are checked here;
// files, which may be large, are checked while they are copied.
bool memoryContentHolds(const std::vector<std::pair<std::string, std::string>>& pairs,
                        const std::vector<FormDataRequest::FileEntry>& files,
                        const std::function<std::string(const std::string&)>& encode,
                        const std::string& boundary) {
    for (const auto& pair : pairs) {
        // The value is checked as it will be sent, after encoding, because the encoded bytes are
        // what could hold the boundary.
        if (encode(pair.second).find(boundary) != std::string::npos) return true;
    }
    for (const auto& entry : files) {
        // Path entries are skipped here; they are scanned later in writeMultipartBody.
        const auto* bytes = std::get_if<platform::Bytes>(&entry.content);
        if (bytes != nullptr && bytes->find(boundary) != std::string::npos) return true;
    }
    return false;
}

// The fixed boundary when no in-memory content holds it, else a random one.
std::string boundaryForMemoryContent(const std::vector<std::pair<std::string, std::string>>& pairs,
                                     const std::vector<FormDataRequest::FileEntry>& files,
                                     const std::function<std::string(const std::string&)>& encode,
                                     std::string candidate) {
    while (memoryContentHolds(pairs, files, encode, candidate))
        candidate = randomBoundary(FormDataRequest::boundary);
    // Each random candidate is checked again, so the result is always free of in-memory hits.
    return candidate;
}

} // namespace

std::shared_ptr<FormDataRequest> FormDataRequest::requestWithURL(std::string url) {
    return std::make_shared<FormDataRequest>(std::move(url));
}

FormDataRequest::FormDataRequest(std::string url) : HTTPRequest(std::move(url)) {}

void FormDataRequest::setPostValue(std::string value, const std::string& key) {
    // The old pairs are removed first, so the new pair goes to the end rather than into the old
    // position: with (a,1),(b,2), setting a=3 gives (b,2),(a,3).
    std::erase_if(postData_, [&key](const auto& pair) { return pair.first == key; });
    addPostValue(std::move(value), key);
}

void FormDataRequest::addPostValue(std::string value, const std::string& key) {
    postData_.emplace_back(key, std::move(value));
}

void FormDataRequest::setData(platform::Bytes data, const std::string& key) {
    std::erase_if(fileData_, [&key](const FileEntry& entry) { return entry.key == key; });
    // Data entries always get the file name "file" and a generic content type, whatever the bytes
    // are.
    fileData_.push_back(FileEntry{key, std::move(data), "file", "application/octet-stream"});
}

void FormDataRequest::setFile(std::filesystem::path path, const std::string& key) {
    std::erase_if(fileData_, [&key](const FileEntry& entry) { return entry.key == key; });
    // For example, "/tmp/Photo.JPG" gives the name "Photo.JPG" and, through mimeTypeForFileName,
    // "image/jpeg".
    std::string fileName = path.filename().string();
    std::string type = mimeTypeForFileName(fileName);
    fileData_.push_back(FileEntry{key, std::move(path), std::move(fileName), std::move(type)});
}

std::string FormDataRequest::mimeTypeForFileName(const std::string& fileName) {
    static const std::pair<std::string_view, std::string_view> types[] = {
        {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},     {"png", "image/png"},
        {"gif", "image/gif"},       {"bmp", "image/bmp"},       {"txt", "text/plain"},
        {"html", "text/html"},      {"htm", "text/html"},       {"json", "application/json"},
        {"xml", "application/xml"}, {"pdf", "application/pdf"}, {"zip", "application/zip"},
        {"mp4", "video/mp4"},       {"mov", "video/quicktime"}, {"vcf", "text/vcard"},
    };
    // Only the text after the last dot counts: "a.tar.gz" gives "gz", which is not listed, so it
    // falls back. A name with no dot, or ending in a dot, also falls back.
    auto dot = fileName.rfind('.');
    if (dot != std::string::npos) {
        std::string extension = fileName.substr(dot + 1);
        // The extension is lower-cased byte by byte, so "JPG" matches "jpg".
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [known, type] : types) {
            if (extension == known) return std::string(type);
        }
    }
    return "application/octet-stream";
}

std::string FormDataRequest::inEncoding(const std::string& text) const {
    // UTF-8 input needs no conversion and is returned as it is.
    if (stringEncoding_ == platform::TextEncoding::UTF8) return text;
    // A text the encoding cannot hold goes out as UTF-8 rather than being dropped.
    return platform::encodeText(text, stringEncoding_).value_or(text);
}

std::string FormDataRequest::encodeURL(const std::string& text) const {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    std::string bytes = inEncoding(text);
    // Each byte becomes at most three characters ("%XX"), so this is the largest size the result
    // can reach.
    encoded.reserve(bytes.size() * 3);
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        // Control characters are escaped too: a raw line break has no place in a form body.
        bool escape = byte >= 0x80 || byte < 0x20 || byte == 0x7F ||
                      escapedCharacters.find(c) != std::string_view::npos;
        if (escape) {
            encoded += '%';
            // The high nibble comes first, then the low one, so byte 0x2F gives "2F".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string FormDataRequest::urlEncodedBody() const {
    std::string body;
    for (std::size_t i = 0; i < postData_.size(); ++i) {
        body += encodeURL(postData_[i].first);
        body += '=';
        body += encodeURL(postData_[i].second);
        // Pairs are joined as k=v&k2=v2; keys are encoded the same way as values.
        if (i + 1 < postData_.size()) body += '&';
    }
    return body;
}

std::optional<HTTPRequestError> FormDataRequest::buildPostBody() {
    // Without pairs or files no body is set and no Content-Type is added.
    if (postData_.empty() && fileData_.empty()) return std::nullopt;
    std::string charset(platform::ianaName(stringEncoding_));
    if (!fileData_.empty()) {
        // Files force the multipart format whatever was asked for, and postFormat() reports it
        // afterwards.
        postFormat_ = multipartFormDataPostFormat;
        for (const auto& entry : fileData_) {
            const auto* path = std::get_if<std::filesystem::path>(&entry.content);
            std::error_code error;
            // The error_code form keeps a missing or unreachable path from throwing. A directory
            // also fails here, because only regular files pass.
            if (path != nullptr && !std::filesystem::is_regular_file(*path, error))
                return buildError(InternalErrorWhileBuildingRequestType,
                                  "No file exists at " + path->string());
        }
        if (auto failure = writeMultipartBody()) return failure;
    } else if (postFormat_ == URLEncodedPostFormat) {
        setPostBody(urlEncodedBody());
        addRequestHeader("Content-Type", "application/x-www-form-urlencoded; charset=" + charset);
        return std::nullopt;
    } else {
        std::string body;
        auto encode = [this](const std::string& text) { return inEncoding(text); };
        // This branch only runs when there are no file entries, so the in-memory check already
        // covers every part.
        multipartBoundary_ = boundaryForMemoryContent(postData_, fileData_, encode, std::string(boundary));
        // With no file entries the copier is never called, so the whole body is built in memory.
        writeMultipart(
            postData_, fileData_, encode, multipartBoundary_,
            [&body](const std::string& piece) { body += piece; },
            [](const std::filesystem::path&) { return false; });
        setPostBody(std::move(body));
    }
    // Both multipart paths reach this point with multipartBoundary_ final, so the header names the
    // boundary the body actually uses.
    addRequestHeader("Content-Type",
                     "multipart/form-data; charset=" + charset + "; boundary=" + multipartBoundary_);
    return std::nullopt;
}

std::optional<HTTPRequestError> FormDataRequest::writeMultipartBody() {
    // mkstemp replaces the trailing XXXXXX inside `pattern` itself, so afterwards `pattern` holds
    // the real path of the created file.
    std::string pattern = (std::filesystem::temp_directory_path() / "tendril-form-XXXXXX").string();
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return buildError(InternalErrorWhileBuildingRequestType, "Unable to create read stream");
    File out(fdopen(descriptor, "wb"));
    if (!out) {
        // fdopen failed, so no stream owns the descriptor yet; it is closed and the empty file is
        // removed by hand.
        close(descriptor);
        std::remove(pattern.c_str());
        return buildError(InternalErrorWhileBuildingRequestType, "Unable to create read stream");
    }
    // The file is registered before anything is written, so every later error return still leaves
    // it to HTTPRequest to delete.
    setPostBodyFile(pattern, true); // removed when the request completes, whatever happens

    auto encode = [this](const std::string& text) { return inEncoding(text); };
    // The first attempt uses the fixed boundary unless a value or in-memory data already holds it.
    multipartBoundary_ = boundaryForMemoryContent(postData_, fileData_, encode, std::string(boundary));
    // Files are scanned while they are copied; when one holds the boundary, the body is
    // written again with a random one (which the content cannot have been made to hold).
    for (int attempt = 0;; ++attempt) {
        // These flags are reset on each attempt, because each attempt writes the whole body again
        // from the start.
        bool written = true;
        bool boundaryInFile = false;
        std::optional<std::string> unreadable;
        auto write = [&out, &written](const std::string& piece) {
            // A short write does not stop the body; it is only recorded and reported once the
            // attempt ends.
            if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), out.get()) != piece.size())
                written = false;
        };
        auto copyFile = [&](const std::filesystem::path& path) {
            File in(std::fopen(path.c_str(), "rb"));
            if (!in) {
                unreadable = path.string();
                return false;
            }
            // The scanner is fed every chunk in order, and found() then reports whether the
            // boundary appeared in this file.
            BoundaryScanner scanner(multipartBoundary_);
            char buffer[64 * 1024];
            // fread returns 0 both at the end of the file and on a read error; ferror below tells
            // the two apart.
            while (std::size_t length = std::fread(buffer, 1, sizeof buffer, in.get())) {
                scanner.feed(std::string_view(buffer, length));
                if (std::fwrite(buffer, 1, length, out.get()) != length) written = false;
            }
            if (std::ferror(in.get()) != 0) {
                unreadable = path.string();
                return false;
            }
            // The flag accumulates, so a hit in any file of this attempt forces a rewrite.
            boundaryInFile = boundaryInFile || scanner.found();
            return true;
        };
        bool complete = writeMultipart(postData_, fileData_, encode, multipartBoundary_, write, copyFile);
        // Flushing brings out write errors still held in the stream's buffer before the body is
        // judged complete.
        if (std::fflush(out.get()) != 0) written = false;
        // An unreadable file is reported before a generic write failure, because it names the path
        // that caused it.
        if (unreadable)
            return buildError(FileManagementError,
                              "Failed to get attributes for file at path '" + *unreadable + "'");
        if (!complete || !written)
            return buildError(InternalErrorWhileBuildingRequestType, "Unable to create read stream");
        if (!boundaryInFile) return std::nullopt;
        // attempt runs from 0, so the body is written at most five times: once with the first
        // boundary and four times with random ones. A hit on the fifth write is an error. The file
        // is rewound and emptied before each rewrite.
        if (attempt == maxBoundaryAttempts || std::fseek(out.get(), 0, SEEK_SET) != 0 ||
            ftruncate(fileno(out.get()), 0) != 0)
            return buildError(InternalErrorWhileBuildingRequestType, "Unable to create read stream");
        // The new random boundary is also checked against values and in-memory data before the
        // files are scanned with it.
        multipartBoundary_ =
            boundaryForMemoryContent(postData_, fileData_, encode, randomBoundary(FormDataRequest::boundary));
    }
}

} // namespace tendril
