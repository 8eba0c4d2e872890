#include "Gzip.h"

#include <stdexcept>
#include <zlib.h>

namespace tendril::service {

std::string gzip(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits + 16 selects the gzip wrapper.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

bool acceptsGzip(std::string_view acceptEncoding) {
    std::size_t start = 0;
    while (start < acceptEncoding.size()) {
        std::size_t end = acceptEncoding.find(',', start);
        std::string_view item = acceptEncoding.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (item.rfind("gzip", 0) == 0 || item.rfind("*", 0) == 0) {
            std::size_t q = item.find("q=");
            if (q == std::string_view::npos) return true;
            std::string_view weight = item.substr(q + 2);
            return !(weight.rfind("0", 0) == 0 && weight.find_first_not_of("0.") == std::string_view::npos);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

} // namespace tendril::service
