#pragma once

#include <cstddef>
#include <cstdint>

// The screen every platform opens, every tool writes and every test reads: 320x240 pixels of
// 16 bits, red in bits 15-11, green in 10-5, blue in 4-0. Free of SDL, so the tools that write
// pictures and frames need none.

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
inline constexpr int kScreenBitsPerPixel = 16;

inline constexpr std::uint32_t kRedMask = 0xF800;
inline constexpr std::uint32_t kGreenMask = 0x07E0;
inline constexpr std::uint32_t kBlueMask = 0x001F;

constexpr std::uint16_t pack_rgb565(unsigned red5, unsigned green6, unsigned blue5) {
    return static_cast<std::uint16_t>(red5 << 11 | green6 << 5 | blue5);
}

// The pixel an 8-bit colour becomes on the screen: each channel keeps its top bits.
constexpr std::uint16_t rgb565_from_rgb8(unsigned red, unsigned green, unsigned blue) {
    return pack_rgb565(red >> 3, green >> 2, blue >> 3);
}

// The 8-bit channels of a 16-bit pixel, widened by bit replication, so the exact 16-bit value
// can be read back from them and full scale stays full scale.
struct Rgb8 {
    std::uint8_t r, g, b;
};

constexpr Rgb8 widen_rgb565(std::uint16_t pixel) {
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
