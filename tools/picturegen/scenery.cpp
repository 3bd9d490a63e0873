/*
 * Paints skies, stars and glints straight onto a canvas, and answers questions about single pixels
 * of a sphere. The sphere functions leave the blending to their caller. They and the vertical fill
 * measure in 1/256 pixel from pixel centres, hence the + 128.
 */
#include "scenery.h"

#include <algorithm>

#include "tools/common/fixed_math.h"

void fill_vertical(Canvas& canvas, const Gradient& ramp, int top, int bottom) {
    for (int y = 0; y < canvas.height(); ++y) {
        const Rgb c = ramp.between(y * 256 + 128, top * 256, bottom * 256);
        for (int x = 0; x < canvas.width(); ++x) {
            canvas.at(x, y) = c;
        }
    }
}

void add_stars(Canvas& canvas, uint32_t seed, int per_mille, int top, int bottom, int fade_from) {
    const Rgb tints[4] = {rgb8(255, 255, 255), rgb8(200, 220, 255), rgb8(255, 236, 220),
                          rgb8(220, 200, 255)};
    for (int y = top; y < bottom; ++y) {
        // Full strength is 65536. When `fade_from` equals `bottom`, no row reaches the ramp and
        // nothing is dimmed.
        const int32_t fade = y < fade_from ? 65536 : 65536 - ramp16(y, fade_from, bottom);
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t h = hash2(x, y, seed);
            if (static_cast<int>(h % 1000) >= per_mille) {
                continue;
            }
            // A second hash, so that a star's brightness and tint do not depend on the value that
            // selected the pixel.
            const uint32_t k = hash2(x, y, seed ^ 0x5bd1e995u);
            // Most stars are faint; brightness falls off steeply so only a few stand out.
            const int level = static_cast<int>(((k & 255) * (k & 255)) >> 8);
            // The squared byte gives a level of 0..254, so alpha runs from 40 to 254 before
            // fading; a byte of 128 gives level 64 and alpha 93.
            const int alpha = static_cast<int>((int64_t{40 + level * 215 / 255} * fade) >> 16);
            const Rgb tint = tints[(k >> 8) & 3];
            canvas.add_light(x, y, tint, alpha);
            if (level > 200 && fade > 40000) {
                // A bright star: a cross flare fading out over two pixels.
                const int arms[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& arm : arms) {
                    canvas.add_light(x + arm[0], y + arm[1], tint, alpha / 2);
                    canvas.add_light(x + 2 * arm[0], y + 2 * arm[1], tint, alpha / 6);
                }
            }
        }
    }
}

int32_t distance256(const Sphere& s, int x, int y) {
    const int64_t dx = int64_t{x} * 256 + 128 - int64_t{s.cx} * 256;
    const int64_t dy = int64_t{y} * 256 + 128 - int64_t{s.cy} * 256;
    return static_cast<int32_t>(isqrt(static_cast<uint64_t>(dx * dx + dy * dy)));
}

int disc_cover(const Sphere& s, int x, int y) {
    const int32_t d = distance256(s, x, y);
    const int32_t edge = s.radius * 256;
    if (d <= edge - 128) {
        return 255;
    }
    if (d >= edge + 128) {
        return 0;
    }
    // Falls linearly over the 256 units around the rim: at d == edge it gives 128 * 255 / 256 =
    // 127, about half covered.
    return (edge + 128 - d) * 255 / 256;
}

int32_t sphere_light(const Sphere& s, int x, int y, int32_t lx, int32_t ly, int32_t lz) {
    const int64_t r = int64_t{s.radius} * 256;
    const int64_t dx = int64_t{x} * 256 + 128 - int64_t{s.cx} * 256;
    const int64_t dy = int64_t{y} * 256 + 128 - int64_t{s.cy} * 256;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 >= r * r) {
        // Distinct from 0, which is a surface point facing away from the light. Rim pixels with
        // their centre just outside still have some disc_cover, so callers must clamp this before
        // using it as light.
        return -1;
    }
    // Height of the surface towards the viewer, from dx² + dy² + dz² = r².
    const int64_t dz = isqrt(static_cast<uint64_t>(r * r - d2));
    // Normal is (dx, dy, dz) / r; the dot product with the light, in 0..65536.
    const int64_t dot = (dx * lx + dy * ly + dz * lz) / r;
    return static_cast<int32_t>(std::clamp<int64_t>(dot, 0, 65536));
}

void add_sparkle(Canvas& canvas, int x, int y, int arm, Rgb colour) {
    for (int i = 1; i <= arm; ++i) {
        // Dividing by arm + 1 keeps the tip just above zero, and squaring makes the arm fade
        // quickly: with arm 14, `faded` is 222 at the first pixel and 1 at the last.
        const int alpha = 255 - i * 255 / (arm + 1);
        const int faded = alpha * alpha / 255;
        canvas.add_light(x + i, y, colour, faded);
        canvas.add_light(x - i, y, colour, faded);
        canvas.add_light(x, y + i, colour, faded);
        canvas.add_light(x, y - i, colour, faded);
        if (i <= arm / 3) {
            const int diagonal = faded / 2;
            canvas.add_light(x + i, y + i, colour, diagonal);
            canvas.add_light(x - i, y - i, colour, diagonal);
            canvas.add_light(x + i, y - i, colour, diagonal);
            canvas.add_light(x - i, y + i, colour, diagonal);
        }
    }
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            canvas.add_light(x + dx, y + dy, colour, dx == 0 && dy == 0 ? 255 : 140);
        }
    }
}
