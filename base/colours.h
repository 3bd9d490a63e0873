#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

inline constexpr std::uint16_t kWhite = 0xFFFF;
inline constexpr std::uint16_t kBlack = 0;

// The greys the noise layers draw, mapped once for the screen's format so they do not call
// SDL_MapRGB for every pixel.
struct Palette {
    // grey[v] is the screen pixel of the grey of level v. The noise layers reach level 125.
    std::array<std::uint16_t, 128> grey{};
};

Palette make_palette(const SDL_PixelFormat* format);
