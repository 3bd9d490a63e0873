// The title picture: the ZENTROVA logo in chrome over a ringed planet rising in deep space.
// Its light parts are all rich in blue, so the dissolve's first grey stage (four times the
// blue field) already shows the logo, the planet and its ring clearly.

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

const Sphere kPlanet = {226, 192, 60};
const Sphere kMoon = {62, 150, 13};
// Light from the upper left, slightly in front: a unit vector in 16.16.
constexpr int32_t kLightX = -36045;
constexpr int32_t kLightY = -36045;
constexpr int32_t kLightZ = 41287;

// The ring's tilt and thickness: a flat ellipse, 2/7 as tall as it is wide, turned 16 degrees.
constexpr int32_t kRingTurn = -2913;  // in 1/65536 of a turn
constexpr int kRingInner = 130;       // in hundredths of the planet's radius
constexpr int kRingOuter = 215;

void draw_space(Canvas& c) {
    fill_vertical(c, title_sky(), 0, kScreenHeight);
    // Nebula: two veils of fractal noise, violet and blue, thickest along a diagonal band.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int32_t band = 65536 - ramp16(std::abs((x - 2 * y + 170) * 256), 0, 170 * 256);
            const int32_t veil = fractal_noise(x * 256, y * 256, 64 * 256, 5, 11);
            const int32_t wisps = fractal_noise(x * 256, y * 256, 32 * 256, 4, 23);
            const int32_t violet = smoothstep16(ramp16(veil, 26000, 52000)) * int64_t{band} >> 16;
            const int32_t blue = smoothstep16(ramp16(wisps, 30000, 56000)) * int64_t{band} >> 16;
            c.add_light(x, y, rgb8(70, 24, 110), violet >> 8);
            c.add_light(x, y, rgb8(20, 60, 140), (blue >> 8) * 3 / 4);
        }
    }
    add_stars(c, 7, 14, 0, kScreenHeight, kScreenHeight);
}

// Ring density at a pixel: 0..255, and whether the point is on the near half.
struct RingSample {
    int alpha;
    bool near;
    int32_t shade;  // 0..65536 brightness along the radius
};

RingSample sample_ring(int x, int y) {
    const int64_t dx = int64_t{x} * 256 + 128 - kPlanet.cx * 256;
    const int64_t dy = int64_t{y} * 256 + 128 - kPlanet.cy * 256;
    const int64_t cs = bhaskara_cos16(kRingTurn);
    const int64_t sn = bhaskara_sin16(kRingTurn);
    const int64_t u = (dx * cs + dy * sn) >> 16;
    const int64_t v = (-dx * sn + dy * cs) >> 16;
    const int64_t v_stretched = v * 7 / 2;
    const int64_t rho = isqrt(static_cast<uint64_t>(u * u + v_stretched * v_stretched));
    const int64_t inner = int64_t{kPlanet.radius} * 256 * kRingInner / 100;
    const int64_t outer = int64_t{kPlanet.radius} * 256 * kRingOuter / 100;
    if (rho <= inner - 256 || rho >= outer + 256) {
        return {0, v > 0, 0};
    }
    // Bands and gaps from a fine one-dimensional noise along the radius.
    const int32_t bands = ridge_noise(static_cast<int32_t>(rho), 9 * 256, 4, 41);
    int32_t density = smoothstep16(ramp16(bands, 16000, 46000));
    // A clear gap, as a moon would sweep, at 70% of the width.
    const int64_t gap_at = inner + (outer - inner) * 7 / 10;
    density = static_cast<int32_t>(
        density * std::min<int64_t>(65536, std::abs(rho - gap_at) * 65536 / 700) >> 16);
    // Soft inner and outer edges.
    density = static_cast<int32_t>(int64_t{density} * ramp16(static_cast<int32_t>(rho),
                                                             static_cast<int32_t>(inner - 256),
                                                             static_cast<int32_t>(inner + 512)) >>
                                   16);
    density = static_cast<int32_t>(
        int64_t{density} *
            (65536 - ramp16(static_cast<int32_t>(rho), static_cast<int32_t>(outer - 1024),
                            static_cast<int32_t>(outer + 256))) >>
        16);
    const int32_t shade = 36000 + ramp16(static_cast<int32_t>(rho), static_cast<int32_t>(inner),
                                         static_cast<int32_t>(outer)) *
                                      29536 / 65536;
    return {density * 235 / 65536, v > 0, shade};
}

void draw_ring(Canvas& c, bool near_half) {
    const Gradient ice = {
        {0, rgb8(120, 110, 200)}, {40000, rgb8(190, 200, 255)}, {65536, rgb8(235, 240, 255)}};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const RingSample s = sample_ring(x, y);
            if (s.alpha == 0 || s.near != near_half) {
                continue;
            }
            c.blend(x, y, ice.at(s.shade), s.alpha);
        }
    }
}

void draw_planet(Canvas& c) {
    const Gradient bands = {{0, rgb8(24, 30, 110)},       {14000, rgb8(70, 80, 190)},
                            {26000, rgb8(150, 170, 245)}, {36000, rgb8(210, 230, 255)},
                            {46000, rgb8(120, 90, 200)},  {56000, rgb8(60, 50, 150)},
                            {65536, rgb8(140, 190, 250)}};
    const Rgb night = rgb8(6, 6, 26);
    for (int y = kPlanet.cy - kPlanet.radius - 14; y < kScreenHeight; ++y) {
        for (int x = kPlanet.cx - kPlanet.radius - 14; x < kScreenWidth; ++x) {
            const int32_t d = distance256(kPlanet, x, y);
            const int32_t r = kPlanet.radius * 256;
            // Atmosphere: a blue halo around the lit limb.
            const int32_t lit_side =
                ramp16(-(x - kPlanet.cx) - (y - kPlanet.cy), -kPlanet.radius, kPlanet.radius);
            if (d > r - 256) {
                const int32_t fall = 65536 - ramp16(d, r - 256, r + 14 * 256);
                const int32_t glow =
                    static_cast<int32_t>((int64_t{fall} * fall >> 16) * lit_side >> 16);
                c.add_light(x, y, rgb8(90, 150, 255), glow * 220 >> 16);
            }
            const int cover = disc_cover(kPlanet, x, y);
            if (cover == 0) {
                continue;
            }
            const int32_t light =
                std::max(0, sphere_light(kPlanet, x, y, kLightX, kLightY, kLightZ));
            // Latitude bands, stirred by noise so they ripple like storms.
            const int32_t warp = fractal_noise(x * 256, y * 256 * 3, 40 * 256, 4, 5) - 32768;
            const int32_t latitude = (y * 256 + warp / 20) * 3;
            const int32_t band = ridge_noise(latitude, 26 * 256, 4, 19);
            Rgb surface = bands.at(band);
            // Lambert light plus a little ambient; the limb darkens towards the night side.
            const int32_t lit = 5000 + static_cast<int32_t>(int64_t{light} * 60536 >> 16);
            surface = mix(night, surface, lit);
            // A thin bright rim where the atmosphere catches the light.
            const int32_t rim = ramp16(d, r - 5 * 256, r);
            surface = mix(surface, rgb8(170, 210, 255),
                          static_cast<int32_t>((int64_t{rim} * lit_side >> 16) * 3 / 5));
            c.blend(x, y, surface, cover);
        }
    }
}

void draw_moon(Canvas& c) {
    for (int y = kMoon.cy - kMoon.radius - 1; y <= kMoon.cy + kMoon.radius + 1; ++y) {
        for (int x = kMoon.cx - kMoon.radius - 1; x <= kMoon.cx + kMoon.radius + 1; ++x) {
            const int cover = disc_cover(kMoon, x, y);
            if (cover == 0) {
                continue;
            }
            const int32_t light = std::max(0, sphere_light(kMoon, x, y, kLightX, kLightY, kLightZ));
            const int32_t rock = fractal_noise(x * 256, y * 256, 6 * 256, 3, 77);
            Rgb surface = mix(rgb8(120, 120, 170), rgb8(220, 225, 255), rock);
            surface = mix(rgb8(8, 8, 28), surface,
                          4000 + static_cast<int32_t>(int64_t{light} * 61536 >> 16));
            c.blend(x, y, surface, cover);
        }
    }
}

void draw_logo_and_caption(Canvas& c) {
    const TextStyle style = {3 * kSub, 44 * kSub, 3 * kSub, 6 * kSub};
    const char* word = "ZENTROVA";
    const int left = (kScreenWidth * kSub - text_width(word, style)) / 2;
    constexpr int kTop = 30;
    Mask letters(kScreenWidth, kScreenHeight);
    draw_text(letters, word, left, kTop * kSub, style);
    const LogoLook chrome = title_logo_look();
    draw_logo(c, letters, kTop, kTop + 44, chrome);
    // Glints where the light catches the chrome's corners.
    add_sparkle(c, left / kSub + 2, kTop + 1, 14, rgb8(230, 240, 255));
    add_sparkle(c, (left + text_width(word, style)) / kSub - 8, kTop + 42, 10, rgb8(200, 220, 255));

    const char* caption = "A MOLQUIST PRODUCTION";
    const int caption_left = (kScreenWidth - pixel_text_width(caption, 1, 1)) / 2;
    Mask text(kScreenWidth, kScreenHeight);
    draw_pixel_text(text, caption, caption_left, 88, 1, 1);
    paint(c, shifted(text, 1, 1), rgb8(0, 0, 0));
    paint(c, text, rgb8(180, 205, 255));
}

}  // namespace

Canvas draw_title() {
    Canvas c(kScreenWidth, kScreenHeight);
    draw_space(c);
    draw_moon(c);
    draw_ring(c, false);
    draw_planet(c);
    draw_ring(c, true);
    draw_logo_and_caption(c);
    return c;
}

LogoLook title_logo_look() {
    return LogoLook{
        .fill = {{0, rgb8(255, 255, 255)},
                 {18000, rgb8(200, 225, 255)},
                 {31000, rgb8(120, 160, 245)},
                 {32800, rgb8(24, 30, 100)},
                 {38000, rgb8(60, 80, 190)},
                 {54000, rgb8(150, 200, 255)},
                 {65536, rgb8(240, 250, 255)}},
        .highlight = rgb8(255, 255, 255),
        .shade = rgb8(20, 24, 90),
        .bevel_strength = 180,
        .outline = rgb8(8, 6, 30),
        .outline_radius = 2,
        .shadow = rgb8(0, 0, 0),
        .shadow_dx = 4,
        .shadow_dy = 5,
        .shadow_blur = 2,
        .shadow_opacity = 190,
        .glow = rgb8(70, 100, 255),
        .glow_radius = 6,
        .glow_strength = 150,
    };
}

Gradient title_sky() {
    return {{0, rgb8(2, 2, 12)}, {30000, rgb8(10, 8, 36)}, {65536, rgb8(34, 18, 70)}};
}
