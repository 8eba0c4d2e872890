/*
 * Inflates a compressed HTTP body into a buffer that grows in steps up to `maxBytes`, reading each
 * back-to-back gzip member in turn through one reused zlib stream.
 */
#include "platform/net/GzipInflate.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace tendril::platform {

namespace {

struct InflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

bool startsGzipMember(const unsigned char* bytes, std::size_t length) {
    return length >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

} // namespace

std::variant<Bytes, int> inflateGzip(std::string_view compressed, std::size_t maxBytes) {
    // Empty input gives empty bytes without starting zlib.
    if (compressed.empty()) return Bytes{};
    z_stream stream{};
    if (int status = inflateInit2(&stream, 47); status != Z_OK) return status;
    // Frees zlib's state with inflateEnd on every return after a successful init.
    std::unique_ptr<z_stream, InflateEnd> guard(&stream);

    const auto* input = reinterpret_cast<const unsigned char*>(compressed.data());
    // Only gzip has members; a zlib stream ends at its end.
    const bool gzip = startsGzipMember(input, compressed.size());
    // The step is at least 1, so a one-byte input can still grow its buffer. For 10 input bytes
    // the step is 5 and the buffer starts at 15.
    const std::size_t step = std::max<std::size_t>(compressed.size() / 2, 1);
    Bytes out;
    out.resize(std::min(compressed.size() + step, maxBytes));
    std::size_t produced = 0; // inflateReset clears total_out, so count across members here
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(compressed.size());
    while (true) {
        if (produced == out.size()) {
            // A full buffer already at the cap means more output is still coming, so the result
            // would pass `maxBytes`.
            if (out.size() >= maxBytes) return Z_MEM_ERROR;
            out.resize(std::min(out.size() + step, maxBytes));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        int status = inflate(&stream, Z_SYNC_FLUSH);
        // Counting from the buffer's free space rather than total_out keeps the count correct
        // across member resets.
        produced = out.size() - stream.avail_out;
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            if (!gzip || !startsGzipMember(stream.next_in, stream.avail_in)) return Z_DATA_ERROR;
            // The reset keeps next_in in place, so the next pass reads the following member's
            // header.
            if (int reset = inflateReset(&stream); reset != Z_OK) return reset;
            continue;
        }
        // Z_BUF_ERROR with output space left means the input ended before the stream did. With no
        // space left, the loop grows the buffer instead.
        if (status == Z_BUF_ERROR && stream.avail_out > 0) return Z_DATA_ERROR; // input ran out early
        if (status != Z_OK && status != Z_BUF_ERROR) return status;
    }
    out.resize(produced);
    return out;
}

} // namespace tendril::platform
