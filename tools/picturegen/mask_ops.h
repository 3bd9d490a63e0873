#pragma once

#include <functional>

#include "canvas.h"

// Coverage grown by a round brush of the given radius in pixels: outlines and halos.
Mask dilate(const Mask& mask, int radius);

// A soft copy: three passes of a box blur of the given radius, close to a Gaussian.
Mask blur(const Mask& mask, int radius);

// The same coverage moved by (dx, dy) pixels.
Mask shifted(const Mask& mask, int dx, int dy);

// Lays one colour through the mask.
void paint(Canvas& canvas, const Mask& mask, Rgb colour, int opacity = 255);

// Lays a colour that varies over the picture through the mask.
void paint(Canvas& canvas, const Mask& mask, const std::function<Rgb(int x, int y)>& colour_at);

// Adds light through the mask, for glows.
void add_glow(Canvas& canvas, const Mask& mask, Rgb colour, int strength = 255);
