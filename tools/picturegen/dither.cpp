/*
 * Walks the canvas once and turns each pixel's channels into 5, 6 and 5 bit levels, using one
 * threshold picked by the pixel's position, then packs the three levels together.
 */
#include "dither.h"

#include <array>

#include "base/screen_format.h"

namespace {

constexpr std::array<std::array<int, 8>, 8> kBayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Quantises a 0..65535 channel to 0..levels with the threshold t in 0..127 (odd steps of 1/128).
uint32_t quantise(int32_t value, uint32_t levels, uint32_t threshold) {
    // Works out floor(value * levels / 65535 + threshold / 128) in integers. Value 32768 with 31
    // levels lies near 15.5, so threshold 63 gives 15 and 65 gives 16.
    const uint64_t scaled =
        static_cast<uint64_t>(value) * levels * 128 + threshold * uint64_t{65535};
    return static_cast<uint32_t>(scaled / (uint64_t{65535} * 128));
}

}  // namespace

Picture565 dither_to_565(const Canvas& canvas) {
    Picture565 out;
    out.width = canvas.width();
    out.height = canvas.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Maps 0..63 to 1..127, so the added fraction stays below a whole level and black
            // can't rise to 1.
            const uint32_t t = static_cast<uint32_t>(kBayer8[y & 7][x & 7]) * 2 + 1;
            const Rgb& c = canvas.at(x, y);
            const uint32_t r = quantise(c.r, 31, t);
            const uint32_t g = quantise(c.g, 63, t);
            const uint32_t b = quantise(c.b, 31, t);
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = pack_rgb565(r, g, b);
        }
    }
    return out;
}
