#include "Call.h"

#include <charconv>
#include <httplib.h>

namespace tendril::service {

std::optional<std::int64_t> parseId(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Call::Call(const httplib::Request& request, ServiceContext& shared)
    : context(shared), db(shared.db), request_(request) {}

bool Call::has(std::string_view name) const {
    std::string key(name);
    return request_.has_param(key.c_str()) || request_.has_file(key.c_str());
}

std::string Call::field(std::string_view name) const {
    std::string key(name);
    if (request_.has_param(key.c_str())) return request_.get_param_value(key.c_str());
    auto part = request_.files.find(key);
    if (part != request_.files.end() && part->second.filename.empty()) return part->second.content;
    return {};
}

std::optional<std::int64_t> Call::number(std::string_view name) const { return parseId(field(name)); }

const httplib::MultipartFormData* Call::file(std::string_view name) const {
    auto part = request_.files.find(std::string(name));
    if (part == request_.files.end() || part->second.content.empty()) return nullptr;
    return &part->second;
}

} // namespace tendril::service
