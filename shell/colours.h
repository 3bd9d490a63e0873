#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

// Colours that never change during the run, mapped once for the screen's format so the pixel
// layers do not call SDL_MapRGB for every pixel.
struct Palette {
    // grey[v] is the screen pixel of the grey of level v. The noise layers reach level 125.
    std::array<std::uint16_t, 128> grey{};
    // Each falling drop's main (plus-shaped) colour and its corner colour.
    std::array<std::uint16_t, 128> drop_main{};
    std::array<std::uint16_t, 128> drop_edge{};
};

Palette make_palette(const SDL_PixelFormat* format);
