#pragma once

#include "net/HTTPRequest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tendril {

// An HTTPRequest whose body is a form, URL-encoded or multipart.
//
// Pairs and file entries keep the order they were added in; the body is built once, when
// the request starts. A form with file entries is sent multipart, written to a temporary
// file first and streamed from it, so a large photo is never held twice in memory. A file
// entry whose file is missing when the request starts fails it at once (code 6).
//
// Multipart bodies are separated by the fixed `boundary` unless some value, data or file
// holds it; then a random boundary is used (files are scanned as they are copied, never
// loaded whole). The Content-Type header names the boundary the body was built with.
class FormDataRequest : public HTTPRequest {
public:
    enum PostFormat { multipartFormDataPostFormat = 0, URLEncodedPostFormat = 1 };

    struct FileEntry {
        std::string key;
        std::variant<platform::Bytes, std::filesystem::path> content; // data or a file path
        std::string fileName;
        std::string contentType;
    };

    static constexpr std::string_view boundary = "0xFoRmDaTaBoUnDaRy";

    static std::shared_ptr<FormDataRequest> requestWithURL(std::string url);
    explicit FormDataRequest(std::string url);

    // Removes every pair with `key`, then appends (key, value).
    void setPostValue(std::string value, const std::string& key);
    // Appends (key, value), keeping earlier pairs with the same key.
    void addPostValue(std::string value, const std::string& key);
    // Replaces the file entries of `key` by `data`, named "file", "application/octet-stream".
    void setData(platform::Bytes data, const std::string& key);
    // Replaces the file entries of `key` by the file at `path`, named after its last path
    // component, with the content type of its extension.
    void setFile(std::filesystem::path path, const std::string& key);

    const std::vector<std::pair<std::string, std::string>>& postData() const { return postData_; }
    const std::vector<FileEntry>& fileData() const { return fileData_; }
    PostFormat postFormat() const { return postFormat_; }
    // The boundary of the multipart body once it is built; empty before.
    const std::string& multipartBoundary() const { return multipartBoundary_; }
    void setPostFormat(PostFormat format) { postFormat_ = format; }
    platform::TextEncoding stringEncoding() const { return stringEncoding_; }
    void setStringEncoding(platform::TextEncoding encoding) { stringEncoding_ = encoding; }

    // The URL-encoded body of the pairs (what is sent when there are no files).
    std::string urlEncodedBody() const;
    // Percent-encodes `text` after converting it to the string encoding.
    std::string encodeURL(const std::string& text) const;

    // Content type for a file name's extension ("photo.JPG" → "image/jpeg").
    static std::string mimeTypeForFileName(const std::string& fileName);

protected:
    std::optional<HTTPRequestError> buildPostBody() override;

private:
    std::string inEncoding(const std::string& text) const;
    std::optional<HTTPRequestError> writeMultipartBody();

    std::vector<std::pair<std::string, std::string>> postData_;
    std::vector<FileEntry> fileData_;
    PostFormat postFormat_ = URLEncodedPostFormat;
    platform::TextEncoding stringEncoding_ = platform::TextEncoding::UTF8;
    std::string multipartBoundary_;
};

} // namespace tendril
