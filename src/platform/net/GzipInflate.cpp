#include "net/GzipInflate.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace tendril {

namespace {

struct InflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

} // namespace

std::variant<platform::Bytes, int> inflateGzip(std::string_view compressed, std::size_t maxBytes) {
    if (compressed.empty()) return platform::Bytes{};
    z_stream stream{};
    if (int status = inflateInit2(&stream, 47); status != Z_OK) return status;
    std::unique_ptr<z_stream, InflateEnd> guard(&stream);

    std::size_t half = std::max<std::size_t>(compressed.size() / 2, 1);
    platform::Bytes out;
    out.resize(std::min(compressed.size() + half, maxBytes));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    while (true) {
        if (stream.total_out >= out.size()) {
            if (out.size() >= maxBytes) return Z_MEM_ERROR;
            out.resize(std::min(out.size() + half, maxBytes));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        int status = inflate(&stream, Z_SYNC_FLUSH);
        if (status == Z_STREAM_END) break;
        if (status == Z_BUF_ERROR && stream.avail_out > 0) return Z_DATA_ERROR; // input ran out early
        if (status != Z_OK && status != Z_BUF_ERROR) return status;
    }
    out.resize(stream.total_out);
    return out;
}

} // namespace tendril
