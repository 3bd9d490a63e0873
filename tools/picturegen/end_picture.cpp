// The end picture: the group's name in gold over a moonlit sea, with a farewell. It is held
// alone for the last seconds of the demo.

#include <algorithm>

#include "base/screen_format.h"
#include "logo.h"
#include "mask_ops.h"
#include "noise.h"
#include "pictures.h"
#include "pixel_font.h"
#include "scenery.h"
#include "stroke_font.h"
#include "tools/common/fixed_math.h"

namespace {

constexpr int kHorizon = 158;
// Centred on column 160, which draw_islands and draw_sea repeat as a plain number: moving the moon
// sideways means changing it there too, or its path on the water no longer lies below it.
const Sphere kMoon = {160, 116, 30};

void draw_night(Canvas& c) {
    const Gradient sky = {{0, rgb8(4, 4, 22)},
                          {36000, rgb8(22, 20, 70)},
                          {58000, rgb8(70, 46, 110)},
                          {65536, rgb8(150, 90, 130)}};
    fill_vertical(c, sky, 0, kHorizon);
    add_stars(c, 31, 12, 0, kHorizon, 110);
    // The moon's halo.
    for (int y = 0; y < kHorizon; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int32_t d = distance256(kMoon, x, y) / 256;
            // Full at the disc's edge and gone 70 pixels outside it. Squaring makes the light drop
            // quickly at first: 35 pixels out, fall is 32768, its square scales to 16384 and the
            // strength is 37 of 150. The square can reach 2^32, hence the 64-bit product.
            const int32_t fall = 65536 - ramp16(d, kMoon.radius, kMoon.radius + 70);
            c.add_light(x, y, rgb8(150, 140, 200),
                        static_cast<int>((int64_t{fall} * fall >> 16) * 150 >> 16));
        }
    }
}

void draw_moon(Canvas& c) {
    // One pixel more than the radius on every side, so that partly covered pixels on the rim are
    // visited too.
    for (int y = kMoon.cy - kMoon.radius - 1; y <= kMoon.cy + kMoon.radius + 1; ++y) {
        for (int x = kMoon.cx - kMoon.radius - 1; x <= kMoon.cx + kMoon.radius + 1; ++x) {
            const int cover = disc_cover(kMoon, x, y);
            if (cover == 0) {
                continue;
            }
            // Seas of darker rock, and a soft darkening towards the limb.
            const int32_t seas = fractal_noise(x * 256, y * 256, 18 * 256, 4, 901);
            Rgb surface = mix(rgb8(255, 250, 232), rgb8(196, 190, 210), ramp16(seas, 30000, 46000));
            // Starts at 60% of the radius, 18 pixels from the centre, and is halved below, so the
            // rim keeps at least half of its rock colour.
            const int32_t limb =
                ramp16(distance256(kMoon, x, y), kMoon.radius * 256 * 6 / 10, kMoon.radius * 256);
            surface = mix(surface, rgb8(200, 180, 200), limb / 2);
            c.blend(x, y, surface, cover);
        }
    }
}

void draw_islands(Canvas& c) {
    for (int x = 0; x < kScreenWidth; ++x) {
        const int32_t n = ridge_noise(x * 256, 40 * 256, 4, 911);
        const int32_t presence = ramp16(std::abs(x - 160), 60, 110);  // open sea under the moon
        // Zero for columns 100 to 220, where the row loop then draws nothing, and up to 18 rows at
        // the far sides. With n at 32768 and x at 245, presence is 32768 too, and 9 rows shrink to
        // 4.
        const int height = static_cast<int>((int64_t{n} * 18 >> 16) * presence >> 16);
        for (int y = kHorizon - height; y < kHorizon; ++y) {
            c.at(x, y) = rgb8(16, 12, 36);
        }
    }
}

void draw_sea(Canvas& c) {
    for (int y = kHorizon; y < kScreenHeight; ++y) {
        const int32_t near = ramp16(y, kHorizon, kScreenHeight);
        const Rgb deep = mix(rgb8(50, 36, 96), rgb8(8, 10, 40), near);
        // The moon's path on the water: broken ripples that widen towards the viewer.
        const int path_half = 10 + (y - kHorizon) * 2 / 3;
        for (int x = 0; x < kScreenWidth; ++x) {
            // Rows advance through the noise five times as fast as columns, which makes ripples
            // wide and flat. The cell grows from 8 at the horizon to 23 at row 218, so near waves
            // look larger.
            const int32_t ripple =
                fractal_noise(x * 256 * 2, y * 256 * 10, (8 + (y - kHorizon) / 4) * 256, 3, 921);
            Rgb water = mix(deep, scale(deep, 90000), ripple);
            const int32_t in_path = 65536 - ramp16(std::abs(x - 160), path_half / 2, path_half);
            // Ripples below 34000 give no sparkle, so multiplying by it breaks the path into
            // separate glints. The 7/8 keeps some water colour even in the brightest.
            const int32_t sparkle = ramp16(ripple, 34000, 50000);
            water = mix(water, rgb8(255, 236, 210),
                        static_cast<int32_t>(int64_t{in_path} * sparkle >> 16) * 7 / 8);
            c.at(x, y) = water;
        }
    }
    // A thin glint along the horizon line.
    for (int x = 0; x < kScreenWidth; ++x) {
        c.blend(x, kHorizon, rgb8(200, 150, 180), 90);
    }
}

void draw_name(Canvas& c) {
    // Lengths are in units of kSub to the pixel. The letter height of 42 has to match the bottom
    // row passed to draw_logo, or the fill ramp won't fit the letters.
    const TextStyle style = {13 * kSub / 4, 42 * kSub, 3 * kSub, 6 * kSub};
    const char* word = "MOLQUIST";
    constexpr int kTop = 22;
    Mask letters(kScreenWidth, kScreenHeight);
    draw_text(letters, word, (kScreenWidth * kSub - text_width(word, style)) / 2, kTop * kSub,
              style);
    // The fill drops from orange to dark brown between 31000 and 32800, about one row of the 42,
    // which gives the hard line across the middle of polished metal.
    const LogoLook gold = {
        .fill = {{0, rgb8(255, 252, 230)},
                 {20000, rgb8(255, 214, 120)},
                 {31000, rgb8(236, 150, 50)},
                 {32800, rgb8(90, 36, 20)},
                 {38000, rgb8(170, 80, 30)},
                 {54000, rgb8(250, 180, 90)},
                 {65536, rgb8(255, 240, 200)}},
        .highlight = rgb8(255, 255, 240),
        .shade = rgb8(80, 30, 10),
        .bevel_strength = 180,
        .outline = rgb8(20, 8, 16),
        .outline_radius = 2,
        .shadow = rgb8(0, 0, 0),
        .shadow_dx = 4,
        .shadow_dy = 5,
        .shadow_blur = 2,
        .shadow_opacity = 180,
        .glow = rgb8(255, 120, 60),
        .glow_radius = 6,
        .glow_strength = 110,
    };
    draw_logo(c, letters, kTop, kTop + 42, gold);
}

void draw_farewell(Canvas& c) {
    Mask big(kScreenWidth, kScreenHeight);
    const char* thanks = "THANKS FOR WATCHING";
    // The width is measured with the same last two arguments as the drawing uses; if they differ,
    // the line is no longer centred.
    draw_pixel_text(big, thanks, (kScreenWidth - pixel_text_width(thanks, 2, 0)) / 2, 184, 2, 0);
    // The widened, blurred copy goes down first, so the letters painted next keep sharp edges
    // against a dark surround.
    paint(c, blur(dilate(big, 1), 2), rgb8(0, 0, 0), 200);
    paint(c, big, [](int, int y) {
        return mix(rgb8(255, 255, 255), rgb8(255, 200, 150), ramp16(y, 184, 198));
    });

    Mask small(kScreenWidth, kScreenHeight);
    const char* see_you = "SEE YOU AT THE NEXT PARTY";
    draw_pixel_text(small, see_you, (kScreenWidth - pixel_text_width(see_you, 1, 1)) / 2, 210, 1,
                    1);
    paint(c, shifted(small, 1, 1), rgb8(0, 0, 0));
    paint(c, small, rgb8(190, 180, 230));
}

}  // namespace

// Back to front: the moon covers the halo light that falls inside its disc, the sea replaces all
// from the horizon down, and the lettering goes on last.
Canvas draw_end() {
    Canvas c(kScreenWidth, kScreenHeight);
    draw_night(c);
    draw_moon(c);
    draw_islands(c);
    draw_sea(c);
    draw_name(c);
    draw_farewell(c);
    return c;
}
