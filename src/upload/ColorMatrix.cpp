/*
 * Applies a 4×5 colour matrix to RGBA bytes, through a portable scalar loop and SSE2, AVX2 and
 * AVX-512 loops that reproduce it exactly. The widest supported loop is chosen once, on the first
 * call to applyColorMatrix. Each vector loop hands its leftover pixels to the next narrower one,
 * ending in the scalar loop. Every loop reads a whole block of pixels before storing it, so the
 * input and output may be one buffer.
 */
#include "upload/ColorMatrix.h"

// Built with -ffp-contract=off (see CMakeLists.txt): a fused multiply-add would round
// differently from the plain computation, and the vector paths must match it bit for bit.

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tendril {

namespace {

inline std::uint8_t toChannel(float value) {
    // Negative results and NaN both fail this test and give 0; after that, values at or above 255
    // give 255 and the rest truncate, so 106.9 becomes 106.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 255.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(static_cast<int>(value));
}

void applyPlain(const ColorMatrix& m, const std::uint8_t* in, std::uint8_t* out, std::size_t pixelCount) {
    // Example with the enhancement matrix and pixel (100, 50, 50, 255): red is 1.7·100 + 0.1·50 +
    // 0.1·50 + 0·255 − 73.1, about 106.9, which is stored as 106.
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const float r = in[4 * i];
        const float g = in[4 * i + 1];
        const float b = in[4 * i + 2];
        // All four inputs are read before any output byte is written, which keeps in-place use
        // correct.
        const float a = in[4 * i + 3];
        for (int c = 0; c < 4; ++c) {
            const float* row = &m[static_cast<std::size_t>(c) * 5];
            out[4 * i + static_cast<std::size_t>(c)] =
                toChannel(row[0] * r + row[1] * g + row[2] * b + row[3] * a + row[4]);
        }
    }
}

#if defined(__x86_64__)

// Each vector lane holds one pixel's channel (structure of arrays): four pixels are
// unpacked from 32-bit words with shifts and masks, so every lane runs exactly the plain
// sequence of multiplies and adds, and clamping before the truncating conversion equals
// truncating then clamping.

__attribute__((target("sse2"))) void applySse2(const ColorMatrix& m, const std::uint8_t* in,
                                               std::uint8_t* out, std::size_t pixelCount) {
    const __m128i mask = _mm_set1_epi32(0xFF);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(255.0f);
    __m128 k[20];
    // Each coefficient is broadcast to every lane and keeps the layout of m, so k[c * 5 + j]
    // multiplies input j for output channel c.
    for (int i = 0; i < 20; ++i) {
        k[i] = _mm_set1_ps(m[static_cast<std::size_t>(i)]);
    }
    std::size_t i = 0;
    // The test is written as i + 4 <= pixelCount rather than as a subtraction, so a count below 4
    // skips the loop instead of wrapping; the remaining 0-3 pixels go to applyPlain.
    for (; i + 4 <= pixelCount; i += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
        // On x86-64 the bytes load little-endian, so each pixel's red is the low byte of its
        // 32-bit lane and alpha the high byte; the logical shift by 24 leaves alpha needing no
        // mask.
        const __m128 r = _mm_cvtepi32_ps(_mm_and_si128(px, mask));
        const __m128 g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, 8), mask));
        const __m128 b = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, 16), mask));
        const __m128 a = _mm_cvtepi32_ps(_mm_srli_epi32(px, 24));
        __m128i result = _mm_setzero_si128();
        for (int c = 0; c < 4; ++c) {
            const __m128* row = &k[c * 5];
            __m128 v = _mm_mul_ps(row[0], r);
            v = _mm_add_ps(v, _mm_mul_ps(row[1], g));
            v = _mm_add_ps(v, _mm_mul_ps(row[2], b));
            v = _mm_add_ps(v, _mm_mul_ps(row[3], a));
            v = _mm_add_ps(v, row[4]);
            // The max takes zero as its second operand because it returns the second operand when
            // either one is NaN, so a NaN lane becomes 0 just as in toChannel; the clamped value
            // then fits the truncating conversion.
            v = _mm_min_ps(_mm_max_ps(v, zero), top);
            const __m128i channel = _mm_cvttps_epi32(v);
            // Channel c is shifted into byte c of each lane, which rebuilds the RGBA order for the
            // store.
            result = _mm_or_si128(result, _mm_slli_epi32(channel, 8 * c));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), result);
    }
    applyPlain(m, in + 4 * i, out + 4 * i, pixelCount - i);
}

__attribute__((target("avx2"))) void applyAvx2(const ColorMatrix& m, const std::uint8_t* in,
                                               std::uint8_t* out, std::size_t pixelCount) {
    const __m256i mask = _mm256_set1_epi32(0xFF);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 top = _mm256_set1_ps(255.0f);
    __m256 k[20];
    for (int i = 0; i < 20; ++i) {
        k[i] = _mm256_set1_ps(m[static_cast<std::size_t>(i)]);
    }
    std::size_t i = 0;
    // Each pass handles eight pixels (32 bytes); a remainder of 0-7 pixels goes through applySse2
    // and then applyPlain.
    for (; i + 8 <= pixelCount; i += 8) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * i));
        const __m256 r = _mm256_cvtepi32_ps(_mm256_and_si256(px, mask));
        const __m256 g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 8), mask));
        const __m256 b = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 16), mask));
        const __m256 a = _mm256_cvtepi32_ps(_mm256_srli_epi32(px, 24));
        __m256i result = _mm256_setzero_si256();
        for (int c = 0; c < 4; ++c) {
            const __m256* row = &k[c * 5];
            __m256 v = _mm256_mul_ps(row[0], r);
            v = _mm256_add_ps(v, _mm256_mul_ps(row[1], g));
            v = _mm256_add_ps(v, _mm256_mul_ps(row[2], b));
            v = _mm256_add_ps(v, _mm256_mul_ps(row[3], a));
            v = _mm256_add_ps(v, row[4]);
            v = _mm256_min_ps(_mm256_max_ps(v, zero), top);
            result = _mm256_or_si256(result, _mm256_slli_epi32(_mm256_cvttps_epi32(v), 8 * c));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), result);
    }
    applySse2(m, in + 4 * i, out + 4 * i, pixelCount - i);
}

__attribute__((target("avx512f"))) void applyAvx512(const ColorMatrix& m, const std::uint8_t* in,
                                                    std::uint8_t* out, std::size_t pixelCount) {
    // The zero-masking forms with every lane selected compute what the plain intrinsics do.
    // The plain ones start from an undefined pass-through value, which GCC 12 at -O3 reports
    // as maybe used uninitialized once they are inlined here.
    constexpr __mmask16 lanes = 0xFFFF;
    const __m512i mask = _mm512_set1_epi32(0xFF);
    const __m512 zero = _mm512_setzero_ps();
    const __m512 top = _mm512_set1_ps(255.0f);
    __m512 k[20];
    for (int i = 0; i < 20; ++i) {
        k[i] = _mm512_set1_ps(m[static_cast<std::size_t>(i)]);
    }
    std::size_t i = 0;
    // Each pass handles sixteen pixels (64 bytes); the remaining 0-15 go down through applyAvx2.
    for (; i + 16 <= pixelCount; i += 16) {
        const __m512i px = _mm512_loadu_si512(in + 4 * i);
        const __m512 r = _mm512_maskz_cvtepi32_ps(lanes, _mm512_and_si512(px, mask));
        const __m512 g =
            _mm512_maskz_cvtepi32_ps(lanes, _mm512_and_si512(_mm512_maskz_srli_epi32(lanes, px, 8), mask));
        const __m512 b =
            _mm512_maskz_cvtepi32_ps(lanes, _mm512_and_si512(_mm512_maskz_srli_epi32(lanes, px, 16), mask));
        const __m512 a = _mm512_maskz_cvtepi32_ps(lanes, _mm512_maskz_srli_epi32(lanes, px, 24));
        __m512i result = _mm512_setzero_si512();
        for (int c = 0; c < 4; ++c) {
            const __m512* row = &k[c * 5];
            __m512 v = _mm512_mul_ps(row[0], r);
            v = _mm512_add_ps(v, _mm512_mul_ps(row[1], g));
            v = _mm512_add_ps(v, _mm512_mul_ps(row[2], b));
            v = _mm512_add_ps(v, _mm512_mul_ps(row[3], a));
            v = _mm512_add_ps(v, row[4]);
            v = _mm512_maskz_min_ps(lanes, _mm512_maskz_max_ps(lanes, v, zero), top);
            result =
                _mm512_or_si512(result, _mm512_maskz_slli_epi32(lanes, _mm512_maskz_cvttps_epi32(lanes, v),
                                                                8 * static_cast<unsigned>(c)));
        }
        _mm512_storeu_si512(out + 4 * i, result);
    }
    applyAvx2(m, in + 4 * i, out + 4 * i, pixelCount - i);
}

#endif

using Apply = void (*)(const ColorMatrix&, const std::uint8_t*, std::uint8_t*, std::size_t);

Apply bestKernel() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    // Features are tested widest first, so a processor with AVX-512F gets applyAvx512 even though
    // it also has AVX2.
    if (__builtin_cpu_supports("avx512f")) {
        return applyAvx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return applyAvx2;
    }
    // SSE2 is part of every x86-64 processor, so it needs no check.
    return applySse2;
#else
    return applyPlain;
#endif
}

} // namespace

void applyColorMatrix(const ColorMatrix& matrix, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t pixelCount) {
    // Because this is a function-local static, the choice is made on the first call and reused
    // afterwards, and C++ makes its initialization thread-safe.
    static const Apply kernel = bestKernel();
    kernel(matrix, in, out, pixelCount);
}

std::vector<ColorMatrixKernel> colorMatrixKernels() {
    // The list runs plain, sse2, avx2, avx512f, with avx2 and avx512f added only when this
    // processor supports them.
    std::vector<ColorMatrixKernel> kernels{{"plain", applyPlain}};
#if defined(__x86_64__)
    __builtin_cpu_init();
    kernels.push_back({"sse2", applySse2});
    if (__builtin_cpu_supports("avx2")) {
        kernels.push_back({"avx2", applyAvx2});
    }
    if (__builtin_cpu_supports("avx512f")) {
        kernels.push_back({"avx512f", applyAvx512});
    }
#endif
    return kernels;
}

} // namespace tendril
