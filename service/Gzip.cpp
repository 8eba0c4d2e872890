#include "Gzip.h"

#include <stdexcept>
#include <zlib.h>

namespace tendril::service {

namespace {
// A deflate stream carries a few hundred kilobytes of state; each worker thread keeps one
// and resets it for the next reply instead of setting it up every time.
class Deflater {
public:
    Deflater() {
        // 15 window bits + 16 selects the gzip wrapper. Level 1, nginx's default too: JSON
        // compresses well at any level, and the higher ones cost several times the CPU.
        ready_ = deflateInit2(&stream_, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ready_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::string compress(std::string_view bytes) {
        if (!ready_ || deflateReset(&stream_) != Z_OK) throw std::runtime_error("deflate unavailable");
        std::string out(deflateBound(&stream_, static_cast<uLong>(bytes.size())), '\0');
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream_.avail_in = static_cast<uInt>(bytes.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = static_cast<uInt>(out.size());
        int result = deflate(&stream_, Z_FINISH);
        if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
        out.resize(stream_.total_out);
        return out;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};
} // namespace

std::string gzip(std::string_view bytes) {
    thread_local Deflater deflater;
    return deflater.compress(bytes);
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
