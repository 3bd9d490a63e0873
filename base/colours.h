#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

inline constexpr std::uint16_t kWhite = 0xFFFF;
inline constexpr std::uint16_t kBlack = 0;

// The falling drops; each has its two colours in the palette.
inline constexpr int kDropCount = 128;

// Colours that never change during the run, mapped once for the screen's format so the pixel
// layers do not call SDL_MapRGB for every pixel they write.
struct Palette {
    // grey[v] is the screen pixel of the grey of level v. The noise layers reach level 125.
    std::array<std::uint16_t, 128> grey{};
    // Each falling drop's main (plus-shaped) colour and its corner colour; the drops' own unit
    // says what they are and maps them (map_drop_colours).
    std::array<std::uint16_t, kDropCount> drop_main{};
    std::array<std::uint16_t, kDropCount> drop_edge{};
};

// The greys; the drops' colours are left for their unit to map.
Palette make_palette(const SDL_PixelFormat* format);
