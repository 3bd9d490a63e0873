#pragma once

#include <cstddef>
#include <cstdint>

// The 8-bit channels of a 16-bit pixel, widened by bit replication, so the exact 16-bit value
// can be read back from them.
struct Rgb8 {
    std::uint8_t r, g, b;
};

inline constexpr Rgb8 widen_rgb565(std::uint16_t pixel) {
    const unsigned r5 = pixel >> 11, g6 = (pixel >> 5) & 63, b5 = pixel & 31;
    return {static_cast<std::uint8_t>(r5 << 3 | r5 >> 2),
            static_cast<std::uint8_t>(g6 << 2 | g6 >> 4),
            static_cast<std::uint8_t>(b5 << 3 | b5 >> 2)};
}

// count pixels as 8-bit RGB triples, each channel widened by bit replication.
inline void widen_pixels(const std::uint16_t* pixels, std::size_t count, std::uint8_t* rgb) {
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb8 c = widen_rgb565(pixels[i]);
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
}
