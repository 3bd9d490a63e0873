#pragma once

#include <SDL.h>

#include "base/screen_format.h"

// A software surface in the screen's format, width x height; null when SDL cannot make one. For
// the programs that draw without a display: the capture tool, the benchmark, the tests.
inline SDL_Surface* make_screen_surface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, kScreenBitsPerPixel, kRedMask,
                                kGreenMask, kBlueMask, 0);
}
