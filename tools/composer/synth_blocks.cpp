/*
 * Fixed-point building blocks for synthesising samples: oscillator stepping, noise, decay,
 * filtering and limiting. Intermediate products are widened to 64 bits where 32 could overflow,
 * then scaled back. lowpassFir uses phaseStep to walk the sine table when it builds its kernel.
 */
#include "tools/composer/synth_blocks.h"

#include <algorithm>
#include <array>

#include "tools/common/fixed_math.h"

namespace composer {
namespace {

constexpr int64_t kOne30 = int64_t{1} << 30;

}  // namespace

// A full cycle is 2^32, so a phase accumulator wraps by itself. 11025 Hz at a rate of 44100 gives
// 2^30, a quarter cycle per sample.
uint32_t phaseStep(int64_t milliHz, int32_t sampleRate) {
    return static_cast<uint32_t>((milliHz << 32) / (int64_t{sampleRate} * 1000));
}

int32_t Noise::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The high bits are taken because the low bits of such a generator repeat after short periods.
    return static_cast<int32_t>(state_ >> 16) - 32768;
}

Decay::Decay(int32_t halfLifeSamples) {
    // 2^(-1/h) ~ 1 - ln2/h for the long half-lives used here.
    constexpr int64_t kLn2Q30 = 744261118;
    // The max keeps a half-life of zero from dividing by zero.
    factor_ = kOne30 - kLn2Q30 / std::max(halfLifeSamples, 1);
}

int32_t onePoleCoefficient(int32_t cutoffHz, int32_t sampleRate) {
    // w = 2 pi fc / fs in Q16; a = w / (1 + w) approximates 1 - e^-w.
    const int64_t w = int64_t{411775} * cutoffHz / sampleRate;
    return static_cast<int32_t>((w << 16) / ((int64_t{1} << 16) + w));
}

std::vector<int32_t> lowpassFir(const std::vector<int32_t>& in, int32_t cutoffHz,
                                int32_t sampleRate) {
    constexpr int kHalf = 24;
    // Kernel: sin(2 pi fc n / fs) / (pi n) times a Hann window, in Q16.
    std::array<int64_t, 2 * kHalf + 1> kernel{};
    const uint32_t step = phaseStep(int64_t{cutoffHz} * 1000, sampleRate);
    int64_t sum = 0;
    for (int n = -kHalf; n <= kHalf; ++n) {
        int64_t sinc;
        if (n == 0) {
            sinc = (int64_t{2} * cutoffHz << 16) / sampleRate;
        } else {
            // A negative n wraps to a negative phase; sine and divisor both change sign, so the
            // kernel is symmetric.
            const int32_t s = table_sine_q15(step * static_cast<uint32_t>(n));
            // s / (pi n): divide by n * pi with pi as 355/113.
            sinc = (int64_t{s} * 2 * 113) / (int64_t{n} * 355);
        }
        const uint32_t windowPhase = static_cast<uint32_t>(
            (uint64_t{1} << 32) * static_cast<uint64_t>(n + kHalf + 1) / (2 * kHalf + 2));
        const int64_t hann = (32768 - table_sine_q15(windowPhase + 0x40000000u)) / 2;  // 0..32768
        kernel[n + kHalf] = (sinc * hann) >> 15;
        sum += kernel[n + kHalf];
    }
    std::vector<int32_t> out(in.size());
    const auto count = static_cast<int64_t>(in.size());
    for (int64_t i = 0; i < count; ++i) {
        int64_t acc = 0;
        for (int n = -kHalf; n <= kHalf; ++n) {
            // Samples beyond either end count as silence.
            const int64_t j = i - n;
            if (j >= 0 && j < count) {
                acc += kernel[n + kHalf] * in[j];
            }
        }
        out[i] = static_cast<int32_t>(acc / sum);  // unity gain at DC
    }
    return out;
}

// Computes (3x - x^3) / 2 in Q15: 16384 becomes 22528, and the curve flattens towards full scale.
int32_t softClip(int32_t x) {
    const int64_t c = std::clamp<int64_t>(x, -32768, 32767);
    const int64_t cubed = ((c * c) >> 15) * c >> 15;
    return static_cast<int32_t>(std::clamp<int64_t>((3 * c - cubed) / 2, -32767, 32767));
}

int16_t clampTo16(int32_t x) {
    return static_cast<int16_t>(std::clamp(x, -32767, 32767));
}

}  // namespace composer
