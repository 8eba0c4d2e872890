/*
 * Scans piecewise content for the boundary. Each feed checks the piece and the seam formed by the
 * held tail plus the piece's start, then keeps at most boundary-length minus one bytes as the new
 * tail. A hit is sticky, and later feeds do nothing.
 */
#include "net/MultipartBoundary.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace tendril {

BoundaryScanner::BoundaryScanner(std::string_view boundary) : boundary_(boundary) {}

void BoundaryScanner::feed(std::string_view piece) {
    if (found_ || boundary_.empty() || piece.empty()) return;
    // The held tail joined to the piece's start covers every split occurrence.
    std::string seam = tail_;
    // With boundary "abcd" (keep 3), tail "xab" and piece "cdz", the seam is "xabcd" and holds the
    // split boundary.
    seam.append(piece.substr(0, std::min(piece.size(), boundary_.size() - 1)));
    if (seam.find(boundary_) != std::string::npos || piece.find(boundary_) != std::string_view::npos) {
        found_ = true;
        return;
    }
    const std::size_t keep = boundary_.size() - 1;
    // A short piece is appended to the old tail, which is then trimmed to its last keep bytes.
    if (piece.size() >= keep) {
        tail_.assign(piece.substr(piece.size() - keep));
    } else {
        tail_.append(piece);
        if (tail_.size() > keep) tail_.erase(0, tail_.size() - keep);
    }
}

std::string randomBoundary(std::string_view base) {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device device;
    // Two 32-bit draws fill 64 bits, and the sixteen digits use all of them, lowest nibble first.
    std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) | device();
    std::string boundary(base);
    for (int i = 0; i < 16; ++i) {
        boundary += digits[value & 0x0F];
        value >>= 4;
    }
    return boundary;
}

} // namespace tendril
