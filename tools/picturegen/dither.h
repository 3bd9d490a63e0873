#pragma once

#include "canvas.h"
#include "tools/common/bmp565.h"

// Reduces a full-precision canvas to 5-6-5 with an 8x8 ordered (Bayer) dither: a smooth
// gradient becomes a fine, even pattern between neighbouring screen levels instead of bands.
// Black stays exactly black and white exactly white. The pattern is tied to the pixel's
// position, so any 16x16 block comes out the same whatever surrounds it.
Picture565 dither_to_565(const Canvas& canvas);
