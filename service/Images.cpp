/*
 * Decodes uploaded JPEG and PNG bytes into 8-bit RGB pixels, shrinks or crops them, and encodes
 * JPEG again. decodeImage chooses the decoder from the leading signature bytes, and each decoder
 * refuses a picture above the pixel limit before sizing its buffer. fitInto and squareCrop both go
 * through one area-averaging resample. encodeJpeg turns an RgbImage back into bytes. Pixels are
 * read and written row after row, three bytes per pixel, with no padding between rows.
 */
#include "Images.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace tendril::service {

namespace {

// The manager must be the first member: libjpeg hands back a pointer to it, and jpegFail and
// jpegWarning cast that pointer to the whole struct to reach jump and truncated.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated;
};

// Replaces libjpeg's exit handler. It jumps back to decodeJpeg's setjmp, which destroys the
// decompressor and answers false.
void jpegFail(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}
// Warnings are not printed. A stream that ends early still yields rows (libjpeg pads
// them) and is refused; other warnings (stray bytes between markers, as some cameras
// write) do not make a picture unreadable.
void jpegWarning(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    // A negative level marks a warning, and of these only the premature-end warning is recorded.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) error->truncated = true;
}

// A progressive JPEG may hold any number of scans, and each one makes the decoder walk the
// whole picture again: a small file of thousands of empty scans would keep a worker busy
// for a long time. Cameras and encoders write about ten.
constexpr int maxJpegScans = 100;

struct ScanLimit {
    jpeg_progress_mgr manager;
};

// libjpeg calls this as its progress monitor while decoding. Past 100 scans it raises an error
// through error_exit, which is jpegFail, so decoding stops on the setjmp path.
void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && decompress->input_scan_number > maxJpegScans) {
        info->err->msg_code = JERR_UNKNOWN_MARKER;
        info->err->error_exit(info);
    }
}

// libjpeg reports errors by longjmp; nothing with a destructor lives between setjmp and
// the calls that may jump, which is why the pixel buffer is sized before decoding starts.
bool decodeJpeg(std::string_view bytes, std::int64_t maxPixels, RgbImage& out) {
    jpeg_decompress_struct info;
    JpegError error;
    ScanLimit scans;
    scans.manager.progress_monitor = limitScans;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegWarning;
    error.truncated = false;
    // setjmp returns 0 on the first pass; any later jpegFail comes back here with 1.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &scans.manager;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // TRUE makes a stream without a picture an error, which jumps to the cleanup above.
    jpeg_read_header(&info, TRUE);
    // Checked before decoding starts: a progressive picture is buffered whole by then.
    if (static_cast<std::int64_t>(info.image_width) * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The components check below refuses any output that is not three components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Checked again after starting: these are the dimensions libjpeg will actually deliver.
    std::int64_t pixels = static_cast<std::int64_t>(info.output_width) * info.output_height;
    if (info.output_width == 0 || info.output_height == 0 || pixels > maxPixels ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    // Sized before the row loop, so jpeg_read_scanlines writes straight into the vector. A jump
    // during reading leaves it partly filled, and false is returned.
    out.pixels.resize(static_cast<std::size_t>(pixels) * 3);
    while (info.output_scanline < info.output_height) {
        unsigned char* row =
            out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A truncated file still decodes into padded rows, but the answer is false.
    return !error.truncated;
}

bool decodePng(std::string_view bytes, std::int64_t maxPixels, RgbImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    std::int64_t pixels = static_cast<std::int64_t>(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || pixels > maxPixels) {
        png_image_free(&image);
        return false;
    }
    // Asks for RGB without alpha. Transparent pixels are blended onto the white background passed
    // below, and row stride 0 means rows are packed tightly (width × 3).
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(pixels) * 3);
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace

std::optional<DecodedImage> decodeImage(std::string_view bytes, std::int64_t maxPixels) {
    DecodedImage decoded;
    static const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The JPEG start-of-image marker followed by the first byte of the next marker. Any other
    // leading bytes, or fewer than three, end in nullopt.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        decoded.format = ImageFormat::Jpeg;
        if (!decodeJpeg(bytes, maxPixels, decoded.image)) return std::nullopt;
        return decoded;
    }
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) {
        decoded.format = ImageFormat::Png;
        if (!decodePng(bytes, maxPixels, decoded.image)) return std::nullopt;
        return decoded;
    }
    return std::nullopt;
}

namespace {
// Area-averaging resample of the source rectangle (sx, sy, sw, sh) into w × h.
RgbImage resample(const RgbImage& source, double sx, double sy, double sw, double sh, int w, int h) {
    RgbImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    // Each output pixel covers scaleX × scaleY source pixels. Example: 400 wide into 100 gives
    // scaleX 4, and output x = 1 averages source columns 4 to 7.
    double scaleX = sw / w;
    double scaleY = sh / h;
    for (int y = 0; y < h; ++y) {
        int y0 = static_cast<int>(sy + y * scaleY);
        // The span is at least one pixel, so enlarging repeats a source pixel instead of averaging
        // nothing. The span is also clamped to the picture's edge.
        int y1 = std::max(y0 + 1, std::min(source.height, static_cast<int>(sy + (y + 1) * scaleY)));
        for (int x = 0; x < w; ++x) {
            int x0 = static_cast<int>(sx + x * scaleX);
            int x1 = std::max(x0 + 1, std::min(source.width, static_cast<int>(sx + (x + 1) * scaleX)));
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int yy = y0; yy < y1 && yy < source.height; ++yy) {
                const std::uint8_t* row =
                    source.pixels.data() + (static_cast<std::size_t>(yy) * source.width) * 3;
                for (int xx = x0; xx < x1 && xx < source.width; ++xx) {
                    for (int c = 0; c < 3; ++c) sum[c] += row[xx * 3 + c];
                    ++count;
                }
            }
            std::uint8_t* target = out.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            // Integer division truncates the average.
            for (int c = 0; c < 3; ++c) target[c] = static_cast<std::uint8_t>(count ? sum[c] / count : 0);
        }
    }
    return out;
}
} // namespace

RgbImage fitInto(const RgbImage& source, int box) {
    // A picture already within the box is returned unchanged, so it is never enlarged.
    if (source.width <= box && source.height <= box) return source;
    double scale =
        std::min(static_cast<double>(box) / source.width, static_cast<double>(box) / source.height);
    // Example: 1000×500 into a box of 200 gives scale 0.2 and a 200×100 result. The +0.5 rounds,
    // and max(1, …) keeps a very thin picture at least one pixel across.
    int w = std::max(1, static_cast<int>(source.width * scale + 0.5));
    int h = std::max(1, static_cast<int>(source.height * scale + 0.5));
    return resample(source, 0, 0, source.width, source.height, w, h);
}

RgbImage squareCrop(const RgbImage& source, int side) {
    int shorter = std::min(source.width, source.height);
    // Centres the square on the longer side: 300×200 to side 100 takes the 200×200 square starting
    // at x = 50, then halves it.
    double sx = (source.width - shorter) / 2.0;
    double sy = (source.height - shorter) / 2.0;
    return resample(source, sx, sy, shorter, shorter, side, side);
}

std::string encodeJpeg(const RgbImage& image, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer and sets buffer and size when compression
    // finishes. The bytes are copied into a string before the buffer is freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<std::uint8_t*>(image.pixels.data() +
                                              static_cast<std::size_t>(info.next_scanline) * image.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

} // namespace tendril::service
