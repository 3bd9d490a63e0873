#include "word_strips.h"

#include "canvas.h"
#include "gradient.h"
#include "mask_ops.h"
#include "pictures.h"
#include "stroke_font.h"

namespace {

constexpr int kFirstWordWidth = 114;
constexpr int kSecondWordWidth = 102;

// Letters stand 17 rows tall on rows 1 to 17 with 3-pixel strokes: bold enough to read as
// bright marks through the static that the strips are shown in.
constexpr int kLetterTop = 1;
constexpr int kLetterHeight = 17;
constexpr int kPen = 3 * kSub / 2;

Canvas draw_strip(int width, const std::vector<StripLetter>& layout) {
    Mask letters(width, kStripHeight);
    for (const StripLetter& l : layout) {
        draw_glyph(letters, l.letter, l.x * kSub, kLetterTop * kSub, l.width * kSub,
                   kLetterHeight * kSub, kPen);
    }
    // White at the top cooling to ice blue: the blue field stays at its maximum throughout, so
    // the static lifts every letter pixel as far as it can.
    const Gradient ice = {
        {0, rgb8(255, 255, 255)}, {40000, rgb8(236, 246, 255)}, {65536, rgb8(196, 226, 255)}};
    Canvas strip(width, kStripHeight);
    paint(strip, letters,
          [&](int, int y) { return ice.between(y, kLetterTop, kLetterTop + kLetterHeight - 1); });
    return strip;
}

}  // namespace

// Pieces, in strip columns: [0,14) [16,27) [28,48) [52,82) [85,100) [103,114).
// M | O | L Q | U I | S | T
const std::vector<StripLetter>& first_word_layout() {
    static const std::vector<StripLetter> layout = {
        {'M', 0, 13},  {'O', 16, 11}, {'L', 29, 7},  {'Q', 38, 10},
        {'U', 53, 12}, {'I', 70, 10}, {'S', 85, 13}, {'T', 103, 11},
    };
    return layout;
}

// Pieces, in strip columns: [0,12) [15,29) [31,56) [59,70) [73,89) [91,102).
// P | R | E S | E | N | T
const std::vector<StripLetter>& second_word_layout() {
    static const std::vector<StripLetter> layout = {
        {'P', 0, 12},  {'R', 15, 13}, {'E', 31, 11}, {'S', 45, 11},
        {'E', 59, 11}, {'N', 74, 14}, {'T', 91, 11},
    };
    return layout;
}

Canvas draw_first_word() {
    return draw_strip(kFirstWordWidth, first_word_layout());
}

Canvas draw_second_word() {
    return draw_strip(kSecondWordWidth, second_word_layout());
}
