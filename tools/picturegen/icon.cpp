// The program's icon for menus and launchers: the title's chrome Z over its deep space. The
// logo's radii are the title's, scaled with the letter, so every size looks like the title.

#include <algorithm>

#include "pictures.h"
#include "scenery.h"
#include "stroke_font.h"

namespace {

// The title's logo letters are this tall, in pixels.
constexpr int kTitleLetterHeight = 44;

// A length of the title's logo at this letter height, at least one pixel.
int scaled(int title_length, int letter_height) {
    return std::max(1,
                    (title_length * letter_height + kTitleLetterHeight / 2) / kTitleLetterHeight);
}

// Coverage of a square with corners rounded to `radius`, sampled 4 x 4 in every pixel.
Mask rounded_square(int size, int radius) {
    Mask shape(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // In eighths of a pixel: the sample, and its distance past the nearest
                    // corner's centre on each axis (zero away from the corners).
                    const int px = x * 8 + sx * 2 + 1;
                    const int py = y * 8 + sy * 2 + 1;
                    const int dx = std::max({0, radius * 8 - px, px - (size - radius) * 8});
                    const int dy = std::max({0, radius * 8 - py, py - (size - radius) * 8});
                    inside += dx * dx + dy * dy <= radius * radius * 64 ? 1 : 0;
                }
            }
            shape.set(x, y, inside * 255 / 16);
        }
    }
    return shape;
}

}  // namespace

Canvas draw_icon(int size, Mask& shape) {
    Canvas c(size, size);
    fill_vertical(c, title_sky(), 0, size);
    add_stars(c, 7, 14, 0, size, size);

    const int height = size * 5 / 8;
    const TextStyle style = {3 * kSub * height / kTitleLetterHeight, height * kSub,
                             3 * kSub * height / kTitleLetterHeight, 0};
    const int left = (size * kSub - text_width("Z", style)) / 2;
    const int top = (size - height) / 2;
    Mask letter(size, size);
    draw_text(letter, "Z", left, top * kSub, style);
    LogoLook look = title_logo_look();
    look.outline_radius = scaled(look.outline_radius, height);
    look.shadow_dx = scaled(look.shadow_dx, height);
    look.shadow_dy = scaled(look.shadow_dy, height);
    look.shadow_blur = scaled(look.shadow_blur, height);
    look.glow_radius = scaled(look.glow_radius, height);
    draw_logo(c, letter, top, top + height, look);

    shape = rounded_square(size, size / 8);
    return c;
}
