/*
 * Builds the lettering in layers from back to front: glow and shadow come from the letters widened
 * by the outline, then that widened body is painted solid, and the letters cover all but its rim.
 */
#include "logo.h"

#include <algorithm>

#include "mask_ops.h"

void draw_logo(Canvas& canvas, const Mask& letters, int top, int bottom, const LogoLook& look) {
    const Mask body = look.outline_radius > 0 ? dilate(letters, look.outline_radius) : letters;
    if (look.glow_strength > 0) {
        add_glow(canvas, blur(dilate(body, 1), look.glow_radius), look.glow, look.glow_strength);
    }
    if (look.shadow_opacity > 0) {
        paint(canvas, blur(shifted(body, look.shadow_dx, look.shadow_dy), look.shadow_blur),
              look.shadow, look.shadow_opacity);
    }
    if (look.outline_radius > 0) {
        paint(canvas, body, look.outline);
    }
    paint(canvas, letters, [&](int x, int y) {
        Rgb c = look.fill.between(y * 256 + 128, top * 256, bottom * 256);
        if (look.bevel_strength > 0) {
            const int cover = letters.at(x, y);
            // Positive where coverage rises from the upper left neighbour. A full step of 255 at
            // strength 180 gives 180, and 257 stretches 0..255 to the 0..65535 that mix takes.
            const int lit = std::max(0, cover - letters.at(x - 1, y - 1));
            const int dark = std::max(0, cover - letters.at(x + 1, y + 1));
            c = mix(c, look.highlight, lit * look.bevel_strength / 255 * 257);
            c = mix(c, look.shade, dark * look.bevel_strength / 255 * 257);
        }
        return c;
    });
}
