#pragma once

#include <cstdint>

// A colour at drawing precision: 16 bits per channel (0 to 65535), far above the 5-6-5 screen,
// so blends and gradients keep their fine steps until the dither decides each pixel.
struct Rgb {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
};

inline constexpr int32_t kFull = 65535;

// A colour given in familiar 8-bit steps.
constexpr Rgb rgb8(int r, int g, int b) {
    return {r * 257, g * 257, b * 257};
}

// Linear mix: t runs from 0 (all a) to 65536 (all b).
constexpr int32_t mix_channel(int32_t a, int32_t b, int32_t t) {
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * t) >> 16);
}

constexpr Rgb mix(Rgb a, Rgb b, int32_t t) {
    return {mix_channel(a.r, b.r, t), mix_channel(a.g, b.g, t), mix_channel(a.b, b.b, t)};
}

constexpr int32_t clamp_channel(int64_t v) {
    return v < 0 ? 0 : (v > kFull ? kFull : static_cast<int32_t>(v));
}

// Adds light: each channel saturates at full.
constexpr Rgb add(Rgb a, Rgb b) {
    return {clamp_channel(int64_t{a.r} + b.r), clamp_channel(int64_t{a.g} + b.g),
            clamp_channel(int64_t{a.b} + b.b)};
}

// Scales a colour by k / 65536 (k may exceed 65536 to brighten; the result saturates).
constexpr Rgb scale(Rgb c, int32_t k) {
    return {clamp_channel((int64_t{c.r} * k) >> 16), clamp_channel((int64_t{c.g} * k) >> 16),
            clamp_channel((int64_t{c.b} * k) >> 16)};
}
