#pragma once

#include <string_view>

#include "canvas.h"

// A small text face, 7 pixels high, drawn pixel by pixel: crisp at 1x for captions where the
// display typeface would blur. Capitals, a few marks; unknown characters draw as a space.

inline constexpr int kPixelFontHeight = 7;

// Width in pixels of a line at the given scale with `tracking` extra pixels between glyphs.
int pixel_text_width(std::string_view text, int scale, int tracking);

// Sets full coverage in the mask for the lit pixels of the line, top-left at (x, y).
void draw_pixel_text(Mask& mask, std::string_view text, int x, int y, int scale, int tracking);
