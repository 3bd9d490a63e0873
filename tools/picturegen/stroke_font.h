#pragma once

#include <string_view>

#include "canvas.h"

// The display typeface: capitals drawn as polylines on a grid 12 units high and (mostly) 8
// wide, traced with a square pen. A square pen gives crisp corners on straight strokes and
// clean 45-degree chamfers on the cut corners, so one design serves from 17-pixel word strips
// up to the title logo. Lengths are in 1/64 pixel.

inline constexpr int kSub = 64;  // sub-pixel steps per pixel

// Width of a glyph in grid units (0 for a dot-wide glyph such as '.').
int glyph_units(char c);

// Draws glyph c so that its outer edges fill the box exactly: the pen's outer side touches
// all four sides of the box (if the design reaches them). Coverage is merged into the mask.
void draw_glyph(Mask& mask, char c, int x, int y, int width, int height, int pen);

struct TextStyle {
    int unit_x;   // horizontal size of one grid unit
    int height;   // outer height of a capital
    int pen;      // half the stroke thickness
    int spacing;  // gap between the outer edges of neighbouring glyphs
};

// Outer width of one glyph and of a whole line in the style.
int glyph_width(char c, const TextStyle& style);
int text_width(std::string_view text, const TextStyle& style);

// Draws a line of text with its top-left outer corner at (x, y).
void draw_text(Mask& mask, std::string_view text, int x, int y, const TextStyle& style);
