#pragma once

#include "canvas.h"
#include "gradient.h"

// How lettering is dressed: a fill ramp over the letters' height, an edge bevel, an outline,
// a soft drop shadow and a halo. Zero radii or strengths leave a part out.
struct LogoLook {
    Gradient fill;
    Rgb highlight{};  // on edges that face the light (up and left)
    Rgb shade{};      // on edges that face away
    int bevel_strength = 0;
    Rgb outline{};
    int outline_radius = 0;
    Rgb shadow{};
    int shadow_dx = 0;
    int shadow_dy = 0;
    int shadow_blur = 0;
    int shadow_opacity = 0;
    Rgb glow{};
    int glow_radius = 0;
    int glow_strength = 0;
};

// Draws the letters of the mask in the look; the fill ramp runs from row `top` to `bottom`.
void draw_logo(Canvas& canvas, const Mask& letters, int top, int bottom, const LogoLook& look);
