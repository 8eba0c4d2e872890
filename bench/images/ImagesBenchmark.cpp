/*
 * Measures the photo-intake pipeline with Google Benchmark. It times a memcpy baseline, each
 * color-matrix kernel, JPEG encode and decode through the platform codec against direct libjpeg
 * calls, and the 12-megapixel scale-down against Cairo's bare scaling. Test pictures come from a
 * seeded generator and are built once in function-local statics, so every benchmark and every run
 * reads the same pixels. Before timing, each color-matrix kernel is checked against the first
 * kernel's output. main registers one benchmark per kernel before running, so these appear beside
 * the static BENCHMARK registrations.
 */
#include "platform/graphics/CairoImage.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageDrawing.h"
#include "upload/ColorMatrix.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

namespace tendril {
namespace {

using platform::Image;

// A photo-like picture: smooth gradients with some noise, opaque.
Image photo(int width, int height) {
    // Each pixel takes 4 bytes, written in R, G, B, A order. The loop walks the buffer linearly,
    // so it relies on rows being packed with no padding beyond width * 4 bytes.
    Image image(width, height);
    // The fixed seed makes the noise, and so every benchmark's input, identical across runs.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> noise(-12, 12);
    std::uint8_t* p = image.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / width;
            const double fy = static_cast<double>(y) / height;
            // Each channel is a smooth wave around a mid value plus noise in [-12, 12]. For
            // example, at x = 0, y = 0 red is 120 + 100 * sin(0) = 120 before noise.
            const int r = static_cast<int>(120 + 100 * std::sin(6 * fx + 2 * fy)) + noise(random);
            const int g = static_cast<int>(110 + 90 * std::cos(5 * fy - fx)) + noise(random);
            const int b = static_cast<int>(100 + 80 * std::sin(3 * (fx + fy))) + noise(random);
            *p++ = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
            *p++ = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
            *p++ = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
            *p++ = 255;
        }
    }
    return image;
}

const Image& intakePicture() {
    // Built on the first call and shared by every intake benchmark: 640 × 856 pixels at 4 bytes is
    // 2,191,360 bytes.
    static const Image picture = photo(640, 856);
    return picture;
}

// The floor for any per-pixel pass is a plain copy of the same buffer.
void BM_Memcpy_640x856(benchmark::State& state) {
    const Image& in = intakePicture();
    std::vector<std::uint8_t> out(in.byteCount());
    for (auto _ : state) {
        std::memcpy(out.data(), in.pixels(), in.byteCount());
        // DoNotOptimize together with ClobberMemory keeps the compiler from dropping the copy as a
        // dead write.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Throughput counts input bytes per iteration, so this row compares directly with the
    // color-matrix rows.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.byteCount()));
}
BENCHMARK(BM_Memcpy_640x856)->Unit(benchmark::kMicrosecond);

// Runs one kernel on the shared picture. Before timing, it compares the kernel's whole output with
// the first entry of colorMatrixKernels(). Any byte difference marks the run as errored, so a
// wrong kernel reports no timing.
void colorMatrixWith(benchmark::State& state, ColorMatrixKernel kernel) {
    const Image& in = intakePicture();
    // At four bytes per pixel, 2,191,360 bytes give 547,840 pixels.
    const std::size_t pixels = in.byteCount() / 4;
    std::vector<std::uint8_t> out(in.byteCount());
    std::vector<std::uint8_t> plain(in.byteCount());
    colorMatrixKernels().front().apply(enhanceColorMatrix, in.pixels(), plain.data(), pixels);
    kernel.apply(enhanceColorMatrix, in.pixels(), out.data(), pixels);
    if (out != plain) {
        state.SkipWithError("differs from the plain computation");
        return;
    }
    for (auto _ : state) {
        kernel.apply(enhanceColorMatrix, in.pixels(), out.data(), pixels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.byteCount()));
}

void BM_ColorMatrix_Dispatched_640x856(benchmark::State& state) {
    // Uses the same harness through applyColorMatrix under the name "dispatched", registered
    // statically rather than in registerKernels.
    colorMatrixWith(state, {"dispatched", applyColorMatrix});
}
BENCHMARK(BM_ColorMatrix_Dispatched_640x856)->Unit(benchmark::kMicrosecond);

// JPEG at quality 0.9 (90), 4:2:0, the slow integer DCT: libjpeg's defaults, as tjbench
// uses them. The reference calls libjpeg-turbo directly on the same RGBA buffer.
constexpr double jpegQuality = 0.9;

// The timing includes producing the encoded bytes. The "bytes" counter reports the last output's
// length, so compression can be compared with the libjpeg row.
void BM_JpegEncode_Ours_640x856(benchmark::State& state) {
    const Image& in = intakePicture();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = platform::encodeJpeg(in, jpegQuality);
        size = bytes.value().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_JpegEncode_Ours_640x856)->Unit(benchmark::kMicrosecond);

// Encodes the RGBA picture with libjpeg directly into memory and returns the bytes as a
// std::string.
std::string referenceEncode(const Image& in) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates buffer and sets size during compression; the bytes are copied out
    // and the buffer is released with free afterwards.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(in.pixelWidth());
    info.image_height = static_cast<JDIMENSION>(in.pixelHeight());
    info.input_components = 4;
    // These must be set before jpeg_set_defaults, which derives the JPEG color space from
    // in_color_space.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    // 0.9 * 100 gives quality 90; TRUE forces baseline-compatible quantization tables.
    jpeg_set_quality(&info, static_cast<int>(jpegQuality * 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    // Row pointers advance by stride, not width * 4, so they follow the image's actual row layout.
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(in.pixelHeight()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<JSAMPLE*>(in.pixels() + y * in.stride());
    }
    // jpeg_write_scanlines may accept fewer rows than offered, so the loop resumes from
    // next_scanline until every row is written.
    while (info.next_scanline < info.image_height) {
        jpeg_write_scanlines(&info, rows.data() + info.next_scanline, info.image_height - info.next_scanline);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// Decodes into tightly packed RGBA, resizing pixels to output_width * 4 * output_height bytes.
void referenceDecode(const std::string& jpeg, std::vector<std::uint8_t>& pixels) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // The output color space must be chosen after the header is read and before decompression
    // starts.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        // Reads one row per call, straight into its place in the buffer.
        JSAMPROW row = pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void BM_JpegEncode_Libjpeg_640x856(benchmark::State& state) {
    const Image& in = intakePicture();
    for (auto _ : state) {
        auto bytes = referenceEncode(in);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_JpegEncode_Libjpeg_640x856)->Unit(benchmark::kMicrosecond);

void BM_JpegDecode_Ours_640x856(benchmark::State& state) {
    // The input is encoded once by the reference encoder, outside the timed loop, so both decoders
    // read identical bytes.
    const std::string jpeg = referenceEncode(intakePicture());
    for (auto _ : state) {
        auto image = platform::decodeImage(jpeg);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_JpegDecode_Ours_640x856)->Unit(benchmark::kMicrosecond);

void BM_JpegDecode_Libjpeg_640x856(benchmark::State& state) {
    const std::string jpeg = referenceEncode(intakePicture());
    for (auto _ : state) {
        // The vector is created inside the loop, so allocating the output is part of the measured
        // time.
        std::vector<std::uint8_t> pixels;
        referenceDecode(jpeg, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_JpegDecode_Libjpeg_640x856)->Unit(benchmark::kMicrosecond);

const Image& twelveMegapixels() {
    // A 4000 × 3000 source of 48,000,000 bytes, built lazily once and shared by both scaling
    // benchmarks.
    static const Image picture = photo(4000, 3000);
    return picture;
}

// The intake's scale-down: shorter side to 640.
void BM_FitTo640_12MP(benchmark::State& state) {
    const Image& in = twelveMegapixels();
    for (auto _ : state) {
        // A box of 4000 * 640 / 3000 ≈ 853.3 by 640 fits the 4:3 picture so that its shorter side
        // becomes 640.
        Image out = platform::fitInto(in, 4000.0 * 640 / 3000, 640);
        benchmark::DoNotOptimize(out.pixels());
    }
}
BENCHMARK(BM_FitTo640_12MP)->Unit(benchmark::kMillisecond);

// Cairo's own scaling of the same picture already in its pixel format: the floor under the
// fit, without our copies in and out of Cairo's layout.
void BM_CairoScaleOnly_12MP(benchmark::State& state) {
    // Converting into Cairo's format happens once, outside the loop, so only the scale is timed.
    const platform::CairoSurface source = platform::makeCairoSurface(twelveMegapixels());
    for (auto _ : state) {
        // The 854-pixel width rounds up the fitted 853.3. The scale factors map the whole 4000 ×
        // 3000 source onto the target.
        platform::CairoSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 854, 640));
        platform::CairoContext cr(cairo_create(target.get()));
        cairo_scale(cr.get(), 854.0 / 4000, 640.0 / 3000);
        cairo_set_source_surface(cr.get(), source.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        // EXTEND_PAD repeats edge pixels, so filtering at the borders does not blend in
        // transparent pixels.
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_paint(cr.get());
        // The flush completes the drawing before the data pointer is handed to DoNotOptimize.
        cairo_surface_flush(target.get());
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target.get()));
    }
}
BENCHMARK(BM_CairoScaleOnly_12MP)->Unit(benchmark::kMillisecond);

void registerKernels() {
    // Each kernel gets its own row, e.g. "BM_ColorMatrix_" + name + "_640x856". The lambda
    // captures the kernel by value because the loop variable does not outlive the loop.
    for (const ColorMatrixKernel& kernel : colorMatrixKernels()) {
        benchmark::RegisterBenchmark(("BM_ColorMatrix_" + kernel.name + "_640x856").c_str(),
                                     [kernel](benchmark::State& state) { colorMatrixWith(state, kernel); })
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace
} // namespace tendril

int main(int argc, char** argv) {
    // Kernel benchmarks are registered before RunSpecifiedBenchmarks, so filters and the run list
    // include them.
    tendril::registerKernels();
    benchmark::Initialize(&argc, argv);
    // Any argument that Google Benchmark did not consume ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
