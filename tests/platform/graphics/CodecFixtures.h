#pragma once

// Picture files of the kinds a parent's folder may hold and our codec must survive, made
// with the codec libraries themselves so each test says what is in its file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace tendril::testing {

// A four-colour JPEG of `width` × `height` pixels, every pixel the given inks as stored in
// the file. libjpeg writes an Adobe marker for CMYK, as print software does; such files
// store the inks inverted (255 = no ink).
inline std::string cmykJpeg(int width, int height, std::uint8_t c, std::uint8_t m, std::uint8_t y,
                            std::uint8_t k) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        row[static_cast<std::size_t>(x) * 4] = c;
        row[static_cast<std::size_t>(x) * 4 + 1] = m;
        row[static_cast<std::size_t>(x) * 4 + 2] = y;
        row[static_cast<std::size_t>(x) * 4 + 3] = k;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// A grey progressive JPEG as libjpeg's simple progression writes it (about ten scans).
inline std::string progressiveJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// The progressive JPEG with `count` extra scans before its end marker, each a bare scan
// header (an AC refinement of the first component) with no entropy data: ten bytes a scan,
// so 20,000 of them make a 200 KB file.
inline std::string withEmptyScans(const std::string& jpeg, int count) {
    static const char scan[] = {'\xFF', '\xDA', 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x10};
    std::string bytes = jpeg.substr(0, jpeg.size() - 2);
    bytes.reserve(bytes.size() + static_cast<std::size_t>(count) * sizeof scan + 2);
    for (int i = 0; i < count; ++i) bytes.append(scan, sizeof scan);
    return bytes + jpeg.substr(jpeg.size() - 2);
}

// The JPEG with the frame header rewritten to claim `width` × `height` pixels.
inline std::string withClaimedSize(std::string jpeg, unsigned width, unsigned height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

// A 16-bit RGB PNG with no gAMA, sRGB, iCCP or cHRM chunk, every pixel the same samples.
inline std::string untagged16BitPng(int width, int height, std::uint16_t r, std::uint16_t g,
                                    std::uint16_t b) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 6);
    for (int x = 0; x < width; ++x) {
        const std::uint16_t samples[] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            row[static_cast<std::size_t>(x) * 6 + static_cast<std::size_t>(c) * 2] =
                static_cast<unsigned char>(samples[c] >> 8);
            row[static_cast<std::size_t>(x) * 6 + static_cast<std::size_t>(c) * 2 + 1] =
                static_cast<unsigned char>(samples[c] & 0xFF);
        }
    }
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The CRC-32 of PNG chunks.
inline std::uint32_t pngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG whose header claims `width` × `height` pixels, followed by an IDAT chunk that
// holds almost nothing: enough for a reader to look at the size and decide.
inline std::string pngClaiming(unsigned width, unsigned height) {
    auto be32 = [](unsigned v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
                           static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        std::string body = type + data;
        return be32(static_cast<unsigned>(data.size())) + body + be32(pngCrc(body));
    };
    const std::string header = be32(width) + be32(height) + std::string{8, 2, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", std::string("\x78\x9c", 2)) + chunk("IEND", "");
}

} // namespace tendril::testing
