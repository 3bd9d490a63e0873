#pragma once

#include <cstdint>
#include <vector>

namespace reference {

// A picture or the screen: 16-bit pixels in 5-6-5 layout, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;

    std::uint16_t at(int x, int y) const { return pixels[y * width + x]; }
    std::uint16_t& at(int x, int y) { return pixels[y * width + x]; }
};

}  // namespace reference
