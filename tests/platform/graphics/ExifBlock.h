#pragma once

#include <string>

namespace tendril::testing {

// A JPEG with a small EXIF block (orientation and DateTime in the main image's IFD)
// inserted after its start marker, as a camera writes it.
inline std::string withExif(const std::string& jpeg, int orientation, const std::string& dateTime) {
    auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    auto u32 = [&](unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    std::string stamp = dateTime;
    stamp.push_back('\0');
    const unsigned stampOffset = 8 + 2 + 2 * 12 + 4;
    std::string tiff = std::string("II") + u16(42) + u32(8) + u16(2);
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(static_cast<unsigned>(orientation)) + u16(0);
    tiff += u16(0x0132) + u16(2) + u32(static_cast<unsigned>(stamp.size())) + u32(stampOffset);
    tiff += u32(0) + stamp;
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = payload.size() + 2;
    std::string segment = {static_cast<char>(0xFF), static_cast<char>(0xE1), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

} // namespace tendril::testing
