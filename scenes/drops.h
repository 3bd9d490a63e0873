#pragma once

#include <cstdint>

#include "base/draw_context.h"

struct Rgb {
    int r, g, b;
};

// A drop's main colour and the slightly darker colour of its corners.
struct DropColours {
    Rgb main;
    Rgb edge;
};

DropColours drop_colours(int drop);

// Maps every drop's two colours into the palette, once at start-up.
void map_drop_colours(const SDL_PixelFormat* format, Palette& palette);

// 128 purple drops falling down a band of the landscape, painting streaks.
void draw_drops(std::int32_t demo_time, const DrawContext& ctx);
