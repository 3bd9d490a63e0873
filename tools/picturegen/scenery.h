#pragma once

#include <cstdint>

#include "canvas.h"
#include "gradient.h"

// Building blocks of the full-screen pictures.

// Fills every column with the ramp from row `top` (ramp start) to `bottom` (ramp end).
void fill_vertical(Canvas& canvas, const Gradient& ramp, int top, int bottom);

// Scatters stars over rows [top, bottom): about `per_mille` of the pixels per thousand,
// a few of them bright with short cross-shaped flares. `fade_from` dims stars from that
// row down to `bottom`, as haze near a horizon would.
void add_stars(Canvas& canvas, uint32_t seed, int per_mille, int top, int bottom, int fade_from);

// A lit sphere: for every pixel of the disc, `shade` gets the offset from the centre in
// 1/256 pixel and the Lambert light (0..65536) from a light up and to the left, and returns
// the colour there.
struct Sphere {
    int cx;
    int cy;
    int radius;
};

// Light falling on the sphere's surface point under (x, y), 0..65536, or -1 outside the disc.
// The light comes from (lx, ly, lz), a direction of length 65536 pointing at the light.
int32_t sphere_light(const Sphere& s, int x, int y, int32_t lx, int32_t ly, int32_t lz);

// Coverage of the disc at pixel (x, y), 0..255, with a soft 1-pixel edge.
int disc_cover(const Sphere& s, int x, int y);

// Distance from the centre in 1/256 pixel.
int32_t distance256(const Sphere& s, int x, int y);

// A four-pointed glint: long thin arms along the axes, short ones on the diagonals, and a
// bright core, all added as light.
void add_sparkle(Canvas& canvas, int x, int y, int arm, Rgb colour);
