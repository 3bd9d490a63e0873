// The three credit pictures, each shown on the black box of the credits frame: a member's
// role in small spaced capitals, the name in the display face with its own colour and a
// soft glow, a fading rule and a short line about the work. The background stays pure black
// so the pictures melt into the box.

#include "logo.h"
#include "mask_ops.h"
#include "pictures.h"
#include "pixel_font.h"
#include "stroke_font.h"

namespace {

constexpr int kWidth = 155;

struct CreditCard {
    int height;
    const char* role;
    const char* name;
    const char* line;
    Rgb accent;
    Gradient fill;
};

void draw_centred_caption(Canvas& c, const char* text, int y, int tracking, Rgb colour) {
    Mask mask(c.width(), c.height());
    draw_pixel_text(mask, text, (c.width() - pixel_text_width(text, 1, tracking)) / 2, y, 1,
                    tracking);
    paint(c, mask, colour);
}

// A one-pixel rule that fades out towards both ends.
void draw_rule(Canvas& c, int y, int half_length, Rgb colour) {
    const int centre = c.width() / 2;
    for (int x = centre - half_length; x <= centre + half_length; ++x) {
        const int distance = std::abs(x - centre);
        const int alpha = 255 - distance * 255 / (half_length + 1);
        c.blend(x, y, colour, alpha);
    }
}

Canvas draw_card(const CreditCard& card) {
    Canvas c(kWidth, card.height);
    // Spacing scales with the picture's height: the third picture is a little shorter.
    const int role_y = card.height >= 76 ? 5 : 3;
    const int name_y = role_y + 14;
    constexpr int kNameHeight = 24;
    const int rule_y = name_y + kNameHeight + 7;
    const int line_y = rule_y + 7;

    // The role with short bars either side.
    const int role_width = pixel_text_width(card.role, 1, 2);
    const int role_left = (kWidth - role_width) / 2;
    draw_centred_caption(c, card.role, role_y, 2, card.accent);
    for (int i = 0; i < 10; ++i) {
        c.blend(role_left - 14 + i, role_y + 3, card.accent, 40 + i * 20);
        c.blend(role_left + role_width + 13 - i, role_y + 3, card.accent, 40 + i * 20);
    }

    const TextStyle style = {kSub, kNameHeight * kSub, 3 * kSub / 2, 2 * kSub};
    Mask letters(kWidth, card.height);
    draw_text(letters, card.name, (kWidth * kSub - text_width(card.name, style)) / 2, name_y * kSub,
              style);
    const LogoLook look = {
        .fill = card.fill,
        .highlight = rgb8(255, 255, 255),
        .shade = rgb8(0, 0, 0),
        .bevel_strength = 120,
        .glow = card.accent,
        .glow_radius = 3,
        .glow_strength = 110,
    };
    draw_logo(c, letters, name_y, name_y + kNameHeight, look);

    draw_rule(c, rule_y, 60, card.accent);
    draw_centred_caption(c, card.line, line_y, 1, rgb8(150, 150, 170));
    return c;
}

}  // namespace

Canvas draw_first_credit() {
    return draw_card(
        {76,
         "CODE",
         "TARVELIN",
         "EFFECTS & TIMING",
         rgb8(80, 200, 255),
         {{0, rgb8(240, 255, 255)}, {30000, rgb8(120, 230, 255)}, {65536, rgb8(30, 120, 220)}}});
}

Canvas draw_second_credit() {
    return draw_card(
        {76,
         "MUSIC",
         "BEXOMUNDER",
         "TRACKS & SAMPLES",
         rgb8(255, 90, 200),
         {{0, rgb8(255, 240, 255)}, {30000, rgb8(255, 140, 230)}, {65536, rgb8(150, 40, 200)}}});
}

Canvas draw_third_credit() {
    return draw_card(
        {69,
         "GRAPHICS",
         "GORPA",
         "PIXELS & PALETTES",
         rgb8(255, 190, 60),
         {{0, rgb8(255, 255, 230)}, {30000, rgb8(255, 210, 90)}, {65536, rgb8(230, 100, 30)}}});
}
