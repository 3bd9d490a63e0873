#pragma once

#include <cstdint>
#include <string>

// Writes a 320x240 RGB565 frame as an 8-bit RGB PNG. Each channel is its field widened by bit
// replication, so the exact 16-bit value can be read back. Returns false with a reason on failure.
bool write_png_frame(const std::string& path, const std::uint16_t* pixels, std::string& error);

// The 8-bit channels of a 16-bit pixel, widened by bit replication.
struct Rgb8 {
    std::uint8_t r, g, b;
};

inline constexpr Rgb8 widen_rgb565(std::uint16_t pixel) {
    const unsigned r5 = pixel >> 11, g6 = (pixel >> 5) & 63, b5 = pixel & 31;
    return {static_cast<std::uint8_t>(r5 << 3 | r5 >> 2), static_cast<std::uint8_t>(g6 << 2 | g6 >> 4),
            static_cast<std::uint8_t>(b5 << 3 | b5 >> 2)};
}
