#include "canvas.h"

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Rgb c, int alpha) {
    if (!contains(x, y) || alpha <= 0) {
        return;
    }
    Rgb& p = at(x, y);
    if (alpha >= 255) {
        p = c;
        return;
    }
    // 255 / 256 would leave a trace of the old colour under an opaque pixel; alpha 255 is exact
    // above, and below it the step to 65536 scale is a plain multiply.
    p = mix(p, c, alpha * 257 + (alpha >> 7));
}

void Canvas::add_light(int x, int y, Rgb c, int alpha) {
    if (!contains(x, y) || alpha <= 0) {
        return;
    }
    at(x, y) = add(at(x, y), scale(c, alpha * 257 + (alpha >> 7)));
}

Mask::Mask(int width, int height)
    : width_(width), height_(height), cover_(static_cast<std::size_t>(width) * height, 0) {}
