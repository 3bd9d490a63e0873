/*
 * Turns hashed lattice points into smooth noise with integer arithmetic. The cell holding a point
 * is found first, then its four corner values are blended along x and finally along y. The fractal
 * form takes a weighted mean of ever finer layers, so it keeps the range of a single layer.
 */
#include "noise.h"

#include "tools/common/fixed_math.h"

namespace {

// Rounds towards minus infinity for positive b: -1 / 256 gives -((1 + 255) / 256) = -1. Plain
// division gives 0 and would merge the cells on either side of zero.
int32_t floor_div(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int32_t lattice(int32_t x, int32_t y, uint32_t seed) {
    return static_cast<int32_t>(hash2(x, y, seed) >> 16);
}

}  // namespace

int32_t value_noise(int32_t x256, int32_t y256, int32_t cell256, uint32_t seed) {
    const int32_t cx = floor_div(x256, cell256);
    const int32_t cy = floor_div(y256, cell256);
    const int32_t fx =
        smoothstep16(static_cast<int32_t>((int64_t{x256 - cx * cell256} << 16) / cell256));
    const int32_t fy =
        smoothstep16(static_cast<int32_t>((int64_t{y256 - cy * cell256} << 16) / cell256));
    const int32_t top =
        lattice(cx, cy, seed) +
        static_cast<int32_t>((int64_t{lattice(cx + 1, cy, seed) - lattice(cx, cy, seed)} * fx) >>
                             16);
    const int32_t bottom =
        lattice(cx, cy + 1, seed) +
        static_cast<int32_t>(
            (int64_t{lattice(cx + 1, cy + 1, seed) - lattice(cx, cy + 1, seed)} * fx) >> 16);
    return top + static_cast<int32_t>((int64_t{bottom - top} * fy) >> 16);
}

int32_t fractal_noise(int32_t x256, int32_t y256, int32_t cell256, int octaves, uint32_t seed) {
    int64_t sum = 0;
    int64_t weight_sum = 0;
    int32_t weight = 65536;
    // Cells under 64, a quarter pixel, are skipped; if no octave runs at all, the result is the
    // midpoint 32768.
    for (int octave = 0; octave < octaves && cell256 >= 64; ++octave) {
        sum += int64_t{value_noise(x256, y256, cell256,
                                   seed + static_cast<uint32_t>(octave) * 7919u)} *
               weight;
        weight_sum += weight;
        weight >>= 1;
        cell256 >>= 1;
    }
    return weight_sum == 0 ? 32768 : static_cast<int32_t>(sum / weight_sum);
}

int32_t ridge_noise(int32_t x256, int32_t cell256, int octaves, uint32_t seed) {
    return fractal_noise(x256, 0, cell256, octaves, seed);
}
