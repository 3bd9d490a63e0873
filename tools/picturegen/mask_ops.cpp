/*
 * Widens, softens and moves coverage masks, and lays them on a canvas as colour or light. The
 * shaping functions leave their input alone and return a new mask of the same size, so calls can
 * be nested, as in a blur of a dilated mask. They read beyond the borders and count on Mask::at to
 * accept such coordinates.
 */
#include "mask_ops.h"

#include <algorithm>
#include <vector>

Mask dilate(const Mask& mask, int radius) {
    Mask out(mask.width(), mask.height());
    // For radius 2 the limit is 6: offset (2, 1) counts with 5, while (2, 2) with 8 doesn't. For
    // radius 1 it is 2, which takes in the full 3x3 square.
    const int limit = radius * radius + radius;  // a round brush without corner pips
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            int best = 0;
            // Full coverage can't be exceeded, so the remaining brush rows are skipped.
            for (int dy = -radius; dy <= radius && best < 255; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy <= limit) {
                        best = std::max(best, mask.at(x + dx, y + dy));
                    }
                }
            }
            out.set(x, y, best);
        }
    }
    return out;
}

namespace {

// One box pass along rows (horizontal) or columns, with edges reading as empty.
Mask box_pass(const Mask& in, int radius, bool horizontal) {
    Mask out(in.width(), in.height());
    const int lines = horizontal ? in.height() : in.width();
    const int length = horizontal ? in.width() : in.height();
    const int span = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        auto read = [&](int i) { return horizontal ? in.at(i, line) : in.at(line, i); };
        int sum = 0;
        // Fills the window around index 0; from there on it is only slid along, so the cost per
        // pixel doesn't grow with the radius.
        for (int i = -radius; i <= radius; ++i) {
            sum += read(i);
        }
        for (int i = 0; i < length; ++i) {
            // Adding half the span rounds to nearest. With radius 1, a lone 255 spreads as 85 over
            // three pixels.
            const int value = (sum + span / 2) / span;
            if (horizontal) {
                out.set(i, line, value);
            } else {
                out.set(line, i, value);
            }
            // Takes in the next value and drops the oldest, which must still be the unblurred one:
            // this is why the result goes to a separate mask.
            sum += read(i + radius + 1) - read(i - radius);
        }
    }
    return out;
}

}  // namespace

// Three box blurs in a row come close to a Gaussian and spread coverage up to three times the
// radius. Radius 0 returns the mask unchanged.
Mask blur(const Mask& mask, int radius) {
    Mask out = mask;
    for (int pass = 0; pass < 3; ++pass) {
        out = box_pass(box_pass(out, radius, true), radius, false);
    }
    return out;
}

Mask shifted(const Mask& mask, int dx, int dy) {
    Mask out(mask.width(), mask.height());
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            // Looks back to the source, so positive offsets move the shape right and down; what
            // passes the border is lost.
            out.set(x, y, mask.at(x - dx, y - dy));
        }
    }
    return out;
}

void paint(Canvas& canvas, const Mask& mask, Rgb colour, int opacity) {
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            canvas.blend(x, y, colour, mask.at(x, y) * opacity / 255);
        }
    }
}

void paint(Canvas& canvas, const Mask& mask, const std::function<Rgb(int x, int y)>& colour_at) {
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            // Skips empty pixels, so colour_at runs only where the mask has coverage.
            if (mask.at(x, y) > 0) {
                canvas.blend(x, y, colour_at(x, y), mask.at(x, y));
            }
        }
    }
}

void add_glow(Canvas& canvas, const Mask& mask, Rgb colour, int strength) {
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            // Strength scales the coverage: 128 at strength 110 adds light at 55.
            canvas.add_light(x, y, colour, mask.at(x, y) * strength / 255);
        }
    }
}
