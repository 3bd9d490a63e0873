// The landscape: a waterfall pouring from a notch in a gorge at dawn. The fall and its pool
// sit in the band where the demo's drops later fall (columns 121 to 186, row 111 down), so
// the drops streak down the water. The lower right is later covered by the credits frame,
// so it holds only quiet forest and rock.

#include <algorithm>

#include "base/screen_format.h"
#include "mask_ops.h"
#include "noise.h"
#include "pictures.h"
#include "scenery.h"
#include "tools/common/fixed_math.h"

namespace {

constexpr int kSunX = 236;
constexpr int kSunY = 70;

// The fall: its lip at row 108, between these columns at the top and the bottom.
constexpr int kLipY = 108;
constexpr int kFallTopLeft = 133;
constexpr int kFallTopRight = 175;
constexpr int kFallBottomLeft = 126;
constexpr int kFallBottomRight = 182;
constexpr int kPoolY = 206;  // the pool's surface

int32_t lerp_int(int32_t a, int32_t b, int32_t t16) {
    return a + static_cast<int32_t>((int64_t{b - a} * t16) >> 16);
}

void draw_sky(Canvas& c) {
    const Gradient dawn = {{0, rgb8(30, 40, 104)},
                           {20000, rgb8(72, 84, 160)},
                           {40000, rgb8(170, 140, 190)},
                           {54000, rgb8(246, 170, 160)},
                           {65536, rgb8(255, 214, 160)}};
    fill_vertical(c, dawn, 0, 112);
    // The sun's glow behind the mountains, and soft clouds lit from below.
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int64_t dx = x - kSunX;
            const int64_t dy = (y - kSunY) * 2;
            const int32_t d = static_cast<int32_t>(isqrt(static_cast<uint64_t>(dx * dx + dy * dy)));
            const int32_t glow = 65536 - ramp16(d, 0, 150);
            c.add_light(x, y, rgb8(255, 200, 140),
                        static_cast<int>((int64_t{glow} * glow >> 16) * 160 >> 16));
            const int32_t core = 65536 - ramp16(d, 8, 14);
            c.add_light(x, y, rgb8(255, 246, 220), core * 255 >> 16);
            const int32_t cloud = fractal_noise(x * 256, y * 256 * 4, 70 * 256, 5, 301);
            const int32_t band = 65536 - ramp16(std::abs(y - 42) * 256, 0, 30 * 256);
            const int32_t density = static_cast<int32_t>(
                int64_t{smoothstep16(ramp16(cloud, 34000, 50000))} * band >> 16);
            const Rgb lit = mix(rgb8(150, 110, 170), rgb8(255, 190, 170), ramp16(y, 20, 70));
            c.blend(x, y, lit, density * 200 >> 16);
        }
    }
}

// A mountain range: everything below the ridge line takes the colour, hazier towards its foot.
void draw_range(Canvas& c, uint32_t seed, int base, int amplitude, int cell, Rgb top_colour,
                Rgb foot_colour, int foot) {
    for (int x = 0; x < kScreenWidth; ++x) {
        const int32_t n = ridge_noise(x * 256, cell * 256, 5, seed);
        const int ridge = base - static_cast<int>((int64_t{n} * amplitude) >> 16);
        for (int y = std::max(ridge, 0); y < kScreenHeight; ++y) {
            const int32_t streak = fractal_noise(x * 256, y * 256 * 3, 12 * 256, 3, seed + 1);
            Rgb col = mix(top_colour, foot_colour, ramp16(y, ridge, foot));
            col = scale(col, 56000 + streak / 6);
            c.at(x, y) = col;
        }
    }
}

// Row where the gorge's cliff top lies in column x: high at both sides, dipping to the lip.
int cliff_top(int x) {
    const int32_t jag = ridge_noise(x * 256, 9 * 256, 4, 77) - 32768;
    int top;
    if (x < 118) {
        top = lerp_int(78, 104, smoothstep16(ramp16(x, 0, 118)));
    } else if (x > 190) {
        top = lerp_int(104, 88, smoothstep16(ramp16(x, 190, kScreenWidth)));
    } else {
        top = lerp_int(104, kLipY, 65536 - ramp16(std::abs(x - 154), 0, 36));
    }
    return top + jag / 6000;
}

// Height of the rock surface, for its relief: columns taller than wide, as in basalt.
int32_t rock_height(int x, int y) {
    return fractal_noise(x * 256 * 3, y * 256, 30 * 256, 5, 91);
}

void draw_cliffs(Canvas& c) {
    for (int x = 0; x < kScreenWidth; ++x) {
        const int top = cliff_top(x);
        for (int y = top; y < kScreenHeight; ++y) {
            // Relief lit from the upper right, where the sun is.
            const int32_t relief = (rock_height(x + 1, y) - rock_height(x - 1, y)) +
                                   (rock_height(x, y - 1) - rock_height(x, y + 1)) / 2;
            const int32_t light = std::clamp(32768 + relief * 5, 0, 65536);
            const int32_t tint = fractal_noise(x * 256, y * 256, 50 * 256, 3, 97);
            const Rgb lit = mix(rgb8(176, 120, 116), rgb8(150, 130, 100), tint);
            const Rgb dark = mix(rgb8(46, 34, 56), rgb8(40, 44, 52), tint);
            Rgb rock = mix(dark, lit, light);
            // The far wall behind the fall stands back in the morning haze; the near walls on
            // either side end in edges that widen towards the viewer.
            const int near_left =
                108 - (y - 100) * 9 / 20 + (ridge_noise(y * 256, 14 * 256, 3, 55) - 32768) / 5000;
            const int near_right =
                200 + (y - 100) * 9 / 20 + (ridge_noise(y * 256, 14 * 256, 3, 57) - 32768) / 5000;
            if (x > near_left && x < near_right) {
                rock = mix(rock, rgb8(150, 120, 160), 26000);
            } else if (x == near_left || x == near_left - 1) {
                rock = mix(rock, rgb8(230, 170, 140), 30000);
            } else if (x == near_right || x == near_right + 1) {
                rock = scale(rock, 30000);
            }
            // Shade deepens down the gorge and on the wet rock beside the fall.
            const int32_t depth = ramp16(y - top, 0, 120);
            rock = mix(rock, scale(rock, 16000), depth * 2 / 3);
            const int32_t wet = 65536 - ramp16(std::abs(x - 154) * 256, 22 * 256, 56 * 256);
            rock = mix(rock, rgb8(20, 28, 46), static_cast<int32_t>(int64_t{wet} * 36000 >> 16));
            // Moss along the top, with a rim of dawn light on its edge.
            const int32_t moss = 65536 - ramp16(y - top, 1, 5);
            rock = mix(rock, rgb8(64, 96, 56), moss * 3 / 4);
            if (y == top) {
                rock = mix(rock, rgb8(255, 200, 150), 40000);
            }
            c.at(x, y) = rock;
        }
    }
}

// A fir: tiers of drooping boughs, jagged by noise, lit on the sun's side.
void draw_fir(Canvas& c, int tx, int base, int height, uint32_t seed) {
    const int width = height * 2 / 5;
    for (int y = base - height; y <= base; ++y) {
        const int along = y - (base - height);  // 0 at the tip
        const int tier = height / 4 + 1;
        const int in_tier = along % tier;
        const int32_t spread = ramp16(along, 0, height);
        const int half = (width * (spread / 2 + (in_tier * 32768 / tier)) >> 16) / 2 + 1;
        for (int x = tx - half - 1; x <= tx + half + 1; ++x) {
            const int32_t n = static_cast<int32_t>(hash2(x, y, seed) >> 16);
            const int edge = half - (n < 20000 ? 1 : 0);
            if (std::abs(x - tx) > edge) {
                continue;
            }
            Rgb col = rgb8(18, 36, 40);
            if (x > tx && std::abs(x - tx) >= edge - 1) {
                col = rgb8(70, 80, 70);  // the sun catches the boughs' right-hand tips
            }
            c.blend(x, y, col, 255);
        }
    }
    for (int y = base - 3; y <= base + 2; ++y) {
        c.blend(tx, y, rgb8(30, 22, 22), 255);
    }
}

void draw_forest(Canvas& c) {
    // Firs along the cliff tops, clear of the fall.
    for (int i = 0; i < 40; ++i) {
        const uint32_t h = hash2(i, 0, 501);
        const int x = static_cast<int>(h % kScreenWidth);
        if (x > 112 && x < 196) {
            continue;
        }
        const int height = 10 + static_cast<int>((h >> 12) % 14);
        draw_fir(c, x, cliff_top(x) + 3, height, static_cast<uint32_t>(i));
    }
    // Tall firs in the foreground frame the view on both sides.
    const int front[][3] = {{8, 239, 92},   {30, 239, 70},  {52, 244, 58},  {96, 246, 40},
                            {300, 240, 88}, {278, 244, 66}, {254, 246, 48}, {222, 248, 36}};
    for (const auto& f : front) {
        draw_fir(c, f[0], f[1], f[2], static_cast<uint32_t>(f[0]));
    }
}

void draw_pool(Canvas& c) {
    for (int y = kPoolY; y < kScreenHeight; ++y) {
        const int32_t width_t = ramp16(y, kPoolY, kScreenHeight);
        const int left = lerp_int(104, 40, width_t);
        const int right = lerp_int(204, 280, width_t);
        for (int x = left - 3; x <= right + 3; ++x) {
            const int cover = std::min({255, (x - left + 3) * 50, (right + 3 - x) * 50});
            if (cover <= 0) {
                continue;
            }
            // Deep water mirrors the sky; ripples run sideways.
            const int32_t ripple = fractal_noise(x * 256, y * 256 * 8, 24 * 256, 4, 611);
            Rgb water = mix(rgb8(30, 50, 92), rgb8(120, 120, 180),
                            ramp16(y, kPoolY, kScreenHeight) / 2 + ripple / 3);
            // The fall's light mirrored straight down in the water.
            const int32_t mirror = 65536 - ramp16(std::abs(x - 154) * 256, 18 * 256, 34 * 256);
            water = mix(water, rgb8(150, 190, 235),
                        static_cast<int32_t>(int64_t{mirror} * (ripple / 2 + 16000) >> 16));
            if (ripple > 44000) {
                water = mix(water, rgb8(250, 200, 180), ramp16(ripple, 44000, 56000) / 2);
            }
            c.blend(x, y, water, cover);
        }
    }
}

void draw_fall(Canvas& c) {
    for (int y = kLipY - 2; y < kScreenHeight; ++y) {
        const int32_t down = ramp16(y, kLipY, kPoolY);
        const int left256 = lerp_int(kFallTopLeft * 256, kFallBottomLeft * 256, down);
        const int right256 = lerp_int(kFallTopRight * 256, kFallBottomRight * 256, down);
        for (int x = kFallBottomLeft - 2; x <= kFallBottomRight + 2; ++x) {
            const int x256 = x * 256 + 128;
            const int edge = std::min(x256 - left256, right256 - x256);
            if (edge <= -512) {
                continue;
            }
            // Streaks: noise stretched down the fall, faster and thinner as the water drops.
            const int32_t streak = fractal_noise(x * 256 * 5, y * 256 / 2, 20 * 256, 4, 701);
            const int32_t foam = fractal_noise(x * 256 * 2, y * 256, 6 * 256, 3, 703);
            Rgb water = mix(rgb8(70, 120, 180), rgb8(205, 232, 255), smoothstep16(streak));
            water = mix(water, rgb8(250, 252, 255), ramp16(foam, 40000, 60000) * 3 / 4);
            // The water curls over the lip: a bright band, then deeper blue just below it.
            if (y < kLipY + 4) {
                water = mix(water, rgb8(255, 240, 230), 65536 - ramp16(y, kLipY - 2, kLipY + 4));
            }
            int alpha = std::clamp((edge + 512) * 255 / 1024, 0, 255);
            if (y >= kPoolY + 6) {
                alpha = alpha * (65536 - ramp16(y, kPoolY + 6, kPoolY + 20)) >> 16;
            }
            if (y < kLipY) {
                alpha = alpha * (y - kLipY + 3) / 3;
            }
            c.blend(x, y, water, alpha);
        }
    }
}

void draw_mist(Canvas& c) {
    Mask mist(kScreenWidth, kScreenHeight);
    for (int y = 150; y < kScreenHeight; ++y) {
        for (int x = 80; x < 230; ++x) {
            const int64_t dx = x - 154;
            const int64_t dy = (y - kPoolY) * 3 / 2;
            const int32_t d = static_cast<int32_t>(isqrt(static_cast<uint64_t>(dx * dx + dy * dy)));
            const int32_t near = 65536 - ramp16(d, 16, 70);
            const int32_t puff = fractal_noise(x * 256, y * 256, 14 * 256, 4, 801);
            const int32_t density =
                static_cast<int32_t>(int64_t{near} * ramp16(puff, 14000, 44000) >> 16);
            mist.set(x, y, density * 230 >> 16);
        }
    }
    paint(c, blur(mist, 3), rgb8(236, 240, 255), 255);
}

}  // namespace

Canvas draw_landscape() {
    Canvas c(kScreenWidth, kScreenHeight);
    draw_sky(c);
    draw_range(c, 201, 92, 40, 60, rgb8(150, 130, 190), rgb8(226, 170, 180), 112);
    draw_range(c, 211, 108, 30, 34, rgb8(92, 84, 150), rgb8(170, 130, 170), 130);
    draw_cliffs(c);
    draw_pool(c);
    draw_fall(c);
    draw_mist(c);
    draw_forest(c);
    return c;
}
