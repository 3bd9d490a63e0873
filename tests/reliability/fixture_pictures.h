#pragma once

#include <cstdint>
#include <filesystem>

#include "base/screen_format.h"

// Pictures with known content, saved by SDL's own BMP writer in the layouts the loader must
// cope with. Every colour is exact in 5-6-5, so a frame's pixel can be checked against it.
enum class PictureLayout {
    Palette8,  // 256-colour palette
    Rgb24,     // 24-bit, no alpha
    Argb32,    // 32-bit with an alpha mask; some pixels fully transparent
};

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The colour the picture made with this layout and seed holds at (x, y).
Rgba fixture_colour(PictureLayout layout, int seed, int x, int y);

// The 5-6-5 value a fully opaque colour becomes on the screen.
inline std::uint16_t to_565(Rgba colour) {
    return rgb565_from_rgb8(colour.r, colour.g, colour.b);
}

// Writes a width x height BMP; false if SDL could not make or save it.
bool write_fixture_bmp(const std::filesystem::path& path, PictureLayout layout, int seed, int width,
                       int height);

// Writes the same pattern as a PNG, for a file of another format under a picture's name.
bool write_fixture_png(const std::filesystem::path& path, int seed, int width, int height);
