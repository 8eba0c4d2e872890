#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tendril {

// Four rows of five: row i gives output channel i (red, green, blue, alpha) as
// m[i][0]·R + m[i][1]·G + m[i][2]·B + m[i][3]·A + m[i][4].
using ColorMatrix = std::array<float, 20>;

// The colour enhancement of effect 1.
inline constexpr ColorMatrix enhanceColorMatrix = {
    1.7f, 0.1f, 0.1f, 0.0f, -73.1f, //
    0.0f, 1.7f, 0.1f, 0.0f, -73.1f, //
    0.0f, 0.1f, 1.6f, 0.0f, -73.1f, //
    0.0f, 0.0f, 0.0f, 1.0f, 0.0f,   //
};

// Passes `pixelCount` RGBA pixels through the matrix: each output is computed in single
// precision as the sum above, left to right, truncated toward zero and clamped to
// 0-255. `in` and `out` may be the same buffer. The vector paths are picked for the
// processor at run time and give exactly the bytes of the plain computation.
void applyColorMatrix(const ColorMatrix& matrix, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t pixelCount);

// Every implementation this processor can run, the plain one first; for tests and
// benchmarks that hold them against each other.
struct ColorMatrixKernel {
    std::string name;
    void (*apply)(const ColorMatrix&, const std::uint8_t*, std::uint8_t*, std::size_t);
};
std::vector<ColorMatrixKernel> colorMatrixKernels();

} // namespace tendril
