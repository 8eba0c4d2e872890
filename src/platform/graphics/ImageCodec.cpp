/*
 * Decodes JPEG and PNG bytes into premultiplied RGBA Images, and encodes Images back to either
 * format. decodeImage picks the decoder from the leading signature bytes. Each decoder reads the
 * header, refuses sizes over DecodeOptions::maxPixels before allocating pixels, then decodes into
 * one vector that the Image takes over. JPEG work goes through heap job structs whose libjpeg
 * error and progress hooks longjmp back to the setjmp in the same function. Both encoders first
 * normalise the orientation to Up.
 */
#include "platform/graphics/ImageCodec.h"

#include "platform/graphics/Exif.h"
#include "platform/graphics/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace tendril::platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return. We jump back
// to the decoding function; every object that outlives the jump lives on the heap in a
// job struct created before setjmp, so nothing with a destructor is skipped.
struct JpegErrorManager {
    // pub must stay the first member, because the jpeg_error_mgr pointer libjpeg hands back is
    // cast to JpegErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's message into the manager's buffer, then jumps to the setjmp of whichever
// decode or encode call owns this manager.
[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are dropped instead of being printed to stderr.
void silenceJpegMessage(j_common_ptr) {}

// This runs before setjmp and jpeg_create_*, so the error hooks are in place for the first libjpeg
// call. It also clears the message, so an early failure reports empty text.
void installErrorManager(jpeg_common_struct& info, JpegErrorManager& manager) {
    info.err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = onJpegError;
    manager.pub.output_message = silenceJpegMessage;
    manager.message[0] = '\0';
}

// A progressive file may hold any number of scans, and each one walks every block of the
// picture: a small file of thousands of empty scans keeps the decoder busy for minutes.
// Real encoders write at most a few dozen, so more than this many fail at once.
struct JpegProgress {
    // pub must stay the first member so onJpegProgress can cast info->progress back to
    // JpegProgress.
    jpeg_progress_mgr pub;
    int maxScans;
};

// libjpeg calls this during decoding. Once input_scan_number passes the limit, it writes its own
// message and takes the same longjmp path as a fatal error. It is installed only on decompress
// objects, which makes the cast valid.
void onJpegProgress(j_common_ptr info) {
    auto* progress = reinterpret_cast<JpegProgress*>(info->progress);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > progress->maxScans) {
        auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
        std::snprintf(manager->message, sizeof manager->message, "more than %d scans", progress->maxScans);
        std::longjmp(manager->jump, 1);
    }
}

struct JpegDecodeJob {
    // info, the error and progress managers and the pixel buffer all live in this one heap struct.
    // They are still valid in the setjmp branch after a jump.
    jpeg_decompress_struct info{};
    JpegErrorManager error{};
    JpegProgress progress{};
    std::vector<std::uint8_t> pixels;
};

// Four-colour JPEGs (print and scanner workflows) decode to CMYK, which libjpeg does not
// turn into RGB itself. Files with an Adobe marker, as nearly all of them are, store the
// inks inverted (0 = full ink).
void cmykToRgba(std::vector<std::uint8_t>& pixels, bool inverted) {
    // The bound i + 3 < size visits whole pixels only. Non-inverted inks are flipped first, so 255
    // always means no ink. Then each colour is ink times black over 255, rounded. For example, c
    // 255 with k 128 gives red 128. Alpha is set opaque.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixels[i] = static_cast<std::uint8_t>((c * k + 127) / 255);
        pixels[i + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        pixels[i + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        pixels[i + 3] = 255;
    }
}

Result<Image> decodeJpeg(std::string_view bytes, const DecodeOptions& options) {
    const auto job = std::make_unique<JpegDecodeJob>();
    installErrorManager(*reinterpret_cast<jpeg_common_struct*>(&job->info), job->error);
    // setjmp returns 0 on the first pass. When a hook jumps back, it returns 1, and the
    // decompressor is destroyed before returning the formatted message.
    if (setjmp(job->error.jump)) {
        jpeg_destroy_decompress(&job->info);
        return Error{std::string("JPEG: ") + job->error.message};
    }
    jpeg_create_decompress(&job->info);
    // The monitor is attached before jpeg_read_header, so every scan is counted.
    job->progress.pub.progress_monitor = onJpegProgress;
    job->progress.maxScans = options.maxJpegScans;
    job->info.progress = &job->progress.pub;
    // libjpeg reads straight from `bytes`, which must stay alive until decoding finishes.
    jpeg_mem_src(&job->info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job->info, TRUE);
    // The product is taken in 64 bits so that no size in the header can overflow it. Zero-sized
    // and oversized pictures both return pictureTooLargeMessage before any pixel memory is
    // reserved.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(job->info.image_width) *
                                     static_cast<std::uint64_t>(job->info.image_height);
    if (pixelCount == 0 || pixelCount > options.maxPixels) {
        jpeg_destroy_decompress(&job->info);
        return Error{std::string(pictureTooLargeMessage)};
    }
    // YCCK is asked for as CMYK so libjpeg does that conversion, and cmykToRgba finishes it. Every
    // other colour space decodes straight to libjpeg-turbo's RGBA with an opaque alpha byte.
    const bool fourColour = job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
    job->info.out_color_space = fourColour ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&job->info);
    // The buffer and the per-row offsets below assume exactly four bytes per output pixel.
    if (job->info.output_components != 4) {
        jpeg_destroy_decompress(&job->info);
        return Error{"JPEG: unexpected colour layout"};
    }
    const std::size_t width = job->info.output_width;
    const std::size_t height = job->info.output_height;
    job->pixels.resize(width * height * 4);
    // One scanline is read at a time, directly into its place in the final buffer.
    while (job->info.output_scanline < job->info.output_height) {
        JSAMPROW row = job->pixels.data() + static_cast<std::size_t>(job->info.output_scanline) * width * 4;
        jpeg_read_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_decompress(&job->info);
    // The Adobe marker decides whether the stored inks are inverted. It is read while the
    // decompressor is still alive.
    const bool inverted = job->info.saw_Adobe_marker != 0;
    jpeg_destroy_decompress(&job->info);
    if (fourColour) {
        cmykToRgba(job->pixels, inverted);
    }
    ImageOrientation orientation = ImageOrientation::Up;
    if (options.readExifOrientation) {
        // The EXIF block is parsed separately from the same bytes. A missing or unrecognised
        // orientation leaves Up.
        orientation = readExif(bytes).orientation.value_or(ImageOrientation::Up);
    }
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(job->pixels), 1.0f,
                 orientation);
}

void premultiply(std::vector<std::uint8_t>& pixels) {
    // Fully opaque pixels are skipped, and alpha 0 turns every channel to 0. A channel of 200 at
    // alpha 128 becomes (25600 + 127) / 255 = 100.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * a + 127) / 255);
        }
    }
}

std::vector<std::uint8_t> unpremultiplied(const Image& image) {
    // This works on a copy, so the Image is untouched. The result is rounded to the nearest value
    // and capped at 255, and alpha 0 gives black. For example, 100 at alpha 128 comes back as 199,
    // so a round trip through premultiply need not return the exact input.
    std::vector<std::uint8_t> pixels = image.buffer();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            pixels[i + c] =
                a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255 + a / 2) / a));
        }
    }
    return pixels;
}

struct PngImage {
    // The destructor frees libpng's state on every return path, including those after a failed
    // read.
    png_image image{};
    ~PngImage() { png_image_free(&image); }
};

Result<Image> decodePng(std::string_view bytes, const DecodeOptions& options) {
    PngImage png;
    png.image.version = PNG_IMAGE_VERSION;
    // This reads only the header. Width and height are known, but no pixels have been decoded yet.
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        return Error{std::string("PNG: ") + png.image.message};
    }
    // The product is taken in 64 bits, and the size is checked before the pixel vector is
    // allocated.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(png.image.width) * png.image.height;
    if (pixelCount == 0 || pixelCount > options.maxPixels) {
        return Error{std::string(pictureTooLargeMessage)};
    }
    // 16-bit files without gAMA or sRGB would otherwise be taken as linear light and come
    // out far too bright; untagged pictures on a phone or a desktop are sRGB.
    png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The simplified API writes straight, non-premultiplied 8-bit RGBA, so premultiply must
    // follow.
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelCount) * 4);
    // A row stride of 0 lets libpng use the packed width * 4. No background or colour map is
    // needed for RGBA output.
    if (!png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr)) {
        return Error{std::string("PNG: ") + png.image.message};
    }
    premultiply(pixels);
    return Image(static_cast<int>(png.image.width), static_cast<int>(png.image.height), std::move(pixels));
}

struct JpegEncodeJob {
    // jpeg_mem_dest allocates `output`, and the destructor frees it whether encoding succeeds or
    // fails.
    jpeg_compress_struct info{};
    JpegErrorManager error{};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    ~JpegEncodeJob() { std::free(output); }
};

// Expects an Up image, and writes its stored rows top to bottom. The JCS_EXT_RGBA input layout
// makes libjpeg-turbo ignore the alpha byte.
Result<Bytes> encodeUprightJpeg(const Image& image, double quality) {
    const auto job = std::make_unique<JpegEncodeJob>();
    installErrorManager(*reinterpret_cast<jpeg_common_struct*>(&job->info), job->error);
    if (setjmp(job->error.jump)) {
        jpeg_destroy_compress(&job->info);
        return Error{std::string("JPEG: ") + job->error.message};
    }
    jpeg_create_compress(&job->info);
    jpeg_mem_dest(&job->info, &job->output, &job->outputSize);
    job->info.image_width = static_cast<JDIMENSION>(image.pixelWidth());
    job->info.image_height = static_cast<JDIMENSION>(image.pixelHeight());
    job->info.input_components = 4;
    job->info.in_color_space = JCS_EXT_RGBA;
    // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set.
    jpeg_set_defaults(&job->info);
    const double bounded = quality >= 0.0 ? std::min(quality, 1.0) : 0.0; // NaN counts as 0
    // Quality is scaled to libjpeg's 1-100 range. 0.85 gives 85, and 0 or NaN gives 1.
    const int scaled = static_cast<int>(std::lround(bounded * 100.0));
    jpeg_set_quality(&job->info, std::max(1, scaled), TRUE);
    jpeg_start_compress(&job->info, TRUE);
    while (job->info.next_scanline < job->info.image_height) {
        // libjpeg only reads through the row pointer.
        auto* row = const_cast<JSAMPLE*>(image.pixels() + job->info.next_scanline * image.stride());
        jpeg_write_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_compress(&job->info);
    jpeg_destroy_compress(&job->info);
    // The bytes are copied out before the job's destructor frees libjpeg's buffer.
    return Bytes(reinterpret_cast<const char*>(job->output), job->outputSize);
}

} // namespace

ImageFormat sniffImageFormat(std::string_view bytes) {
    // A JPEG starts with the start-of-image marker FF D8 followed by another marker's FF. A PNG
    // starts with its fixed 8-byte signature.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        return ImageFormat::Jpeg;
    }
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        return ImageFormat::Png;
    }
    return ImageFormat::Unknown;
}

Result<Image> decodeImage(std::string_view bytes, const DecodeOptions& options) {
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Jpeg: return decodeJpeg(bytes, options);
    case ImageFormat::Png: return decodePng(bytes, options);
    case ImageFormat::Unknown: break;
    }
    // Unknown signatures, including empty or too-short input, end here without calling any
    // decoder.
    return Error{"not a JPEG or PNG picture"};
}

Result<Bytes> encodeJpeg(const Image& image, double quality) {
    // A zero-sized picture is refused here, before any libjpeg object is created.
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) {
        return Error{"empty picture"};
    }
    if (image.orientation() != ImageOrientation::Up) {
        return encodeUprightJpeg(orientedUp(image), quality);
    }
    return encodeUprightJpeg(image, quality);
}

Result<Bytes> encodePng(const Image& source) {
    if (source.pixelWidth() <= 0 || source.pixelHeight() <= 0) {
        return Error{"empty picture"};
    }
    // For an Up source this copies the image, and otherwise the pixels are reordered.
    const Image upright = source.orientation() == ImageOrientation::Up ? source : orientedUp(source);
    const std::vector<std::uint8_t> pixels = unpremultiplied(upright);
    PngImage png;
    png.image.version = PNG_IMAGE_VERSION;
    png.image.width = static_cast<png_uint_32>(upright.pixelWidth());
    png.image.height = static_cast<png_uint_32>(upright.pixelHeight());
    png.image.format = PNG_FORMAT_RGBA;
    // Called with no buffer, the first write only reports the size needed. The second call writes
    // into that buffer and may shrink the size, hence the resize.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        return Error{std::string("PNG: ") + png.image.message};
    }
    Bytes out(size, '\0');
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        return Error{std::string("PNG: ") + png.image.message};
    }
    out.resize(size);
    return out;
}

} // namespace tendril::platform
