/*
 * Paints each frame as a fixed stack of layers, each active in its own window of demo time, over
 * what the previous frame left on the screen. The constructor loads the pictures and the block
 * delays; render() then calls the layer methods, which draw through fill(), blit() or straight
 * into the pixels. A frame depends on more than its time: the old pixels and the position in the
 * rand() sequence carry over, so the same times must be rendered in the same order to get the same
 * frames.
 */
#include "tests/reference/reference_demo.h"

#include <cstdlib>

#include "tests/reference/bmp565_reader.h"

namespace reference {

namespace {

constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0;

// The end is excluded, so windows that share a boundary, such as those meeting at 15000, neither
// overlap nor leave a gap.
bool within(std::int32_t t, std::int32_t from, std::int32_t to) {
    return from <= t && t < to;
}

// Moving edges advance one pixel per 8 ms; >> of a negative value never happens inside a window.
int steps(std::int32_t t, std::int32_t from) {
    return (t - from) >> 3;
}

std::uint16_t grey(int level) {
    return rgb565(level, level, level);
}

// A column range of a word strip, and the time from which it shows.
struct WordPiece {
    int strip_x, width, screen_x;
    std::int32_t from;
};

// In each table screen_x is strip_x plus a constant, 103 here and 109 below, so the pieces fill in
// the word at its final place.
constexpr WordPiece kFirstWord[] = {
    {0, 14, 103, 7192},  {103, 11, 206, 7960}, {16, 11, 119, 8920},
    {85, 15, 188, 9880}, {28, 20, 131, 10360}, {52, 30, 155, 10600},
};
constexpr WordPiece kSecondWord[] = {
    {0, 12, 109, 11000},  {91, 11, 200, 11960}, {15, 14, 124, 12920},
    {73, 16, 182, 13880}, {31, 25, 140, 14360}, {59, 11, 168, 14600},
};

}  // namespace

ReferenceDemo::ReferenceDemo(const std::filesystem::path& data_dir)
    : screen_{kWidth, kHeight, std::vector<std::uint16_t>(kWidth * kHeight, kBlack)} {
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        pictures_[i] = read_bmp565(data_dir / kPictureFiles[i]);
    }
    // A generator that was never seeded runs as one seeded with 1.
    std::srand(1);
    // Takes one draw for each of the 300 blocks, so the first noise pixel gets the 301st number.
    delays_ = fill_delay_table([] { return std::rand(); });
}

void ReferenceDemo::fill(SdlRect rect, std::uint16_t colour) {
    if (const auto area = clip_fill(rect, kWidth, kHeight)) {
        for (int y = area->y; y < area->y + area->h; ++y) {
            for (int x = area->x; x < area->x + area->w; ++x) {
                screen_.at(x, y) = colour;
            }
        }
    }
}

// Copies every pixel of the clipped part, with no transparent colour. A picture that failed to
// load leaves the screen as it was.
void ReferenceDemo::blit(Role role, std::optional<SdlRect> part, int x, int y) {
    const std::optional<Image>& picture = pictures_[role];
    if (!picture) {
        return;
    }
    const auto area = clip_blit(part, picture->width, picture->height, x, y, kWidth, kHeight);
    if (!area) {
        return;
    }
    for (int row = 0; row < area->source.h; ++row) {
        for (int column = 0; column < area->source.w; ++column) {
            screen_.at(area->to_x + column, area->to_y + row) =
                picture->at(area->source.x + column, area->source.y + row);
        }
    }
}

// The order of the calls is the stacking order. It also matters to static_pass() and
// block_dissolve(), which read back the pixels drawn before them. Outside all windows, as before
// 3840 or from 70000 on, the screen stays unchanged.
void ReferenceDemo::render(std::int32_t t) {
    word_pieces(t);                // layers 1 and 2
    if (within(t, 3840, 15000)) {  // layer 3
        static_pass();
    }
    if (within(t, 15000, 30000)) {  // layer 4
        blit(Title, std::nullopt, 0, 0);
    }
    if (within(t, 15000, 24400)) {  // layer 5
        block_dissolve(t);
    }
    if (within(t, 30600, 34400)) {  // layer 6
        tile_swap(t);
    }
    if (within(t, 61840, 65832)) {  // layer 7
        // From 34400 until this window opens nothing repaints the landscape, so old drops stay
        // until something covers them. Here it is redrawn so that the moving bars uncover a fresh
        // picture.
        blit(Landscape, std::nullopt, 0, 0);
    }
    if (within(t, 34400, 65832)) {  // layer 8
        drops(t);
    }
    frame_and_credits(t);  // layers 9 and 10
    frame_collapse(t);     // layer 11
    closing(t);            // layers 12 to 16
}

void ReferenceDemo::word_pieces(std::int32_t t) {
    for (const WordPiece& piece : kFirstWord) {
        if (within(t, piece.from, 11000)) {
            blit(FirstWord, sdl_rect(piece.strip_x, 0, piece.width, 19), piece.screen_x, 110);
        }
    }
    for (const WordPiece& piece : kSecondWord) {
        if (within(t, piece.from, 15000)) {
            blit(SecondWord, sdl_rect(piece.strip_x, 0, piece.width, 19), piece.screen_x, 110);
        }
    }
}

void ReferenceDemo::static_pass() {
    for (std::uint16_t& pixel : screen_.pixels) {
        const int noise = std::rand() & 63;
        const int blue = pixel & 31;
        // The level is at most 63 + 2 * 31 = 125, so it fits the 8-bit range rgb565() expects.
        pixel = grey(noise + 2 * blue);
    }
}

void ReferenceDemo::block_dissolve(std::int32_t t) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The screen is 20 by 15 blocks of 16 pixels: pixel (40, 20) uses delay 1 * 20 + 2 =
            // 22. The largest delay is 6878, so the last block is finished at 23926, inside the
            // window.
            const std::int32_t d = t - 15000 - delays_[(y / 16) * 20 + x / 16];
            if (d >= 2048) {
                // A finished block keeps the title and takes no random number, which shifts the
                // numbers that later pixels get.
                continue;
            }
            const std::int32_t noise = std::rand() & 63;
            std::uint16_t& pixel = screen_.at(x, y);
            if (d <= 0) {
                pixel = grey(noise);
            } else {
                const std::int32_t blue = pixel & 31;
                // Fades from noise to four times the blue value as d goes from 1 to 2047. With d =
                // 1024, noise 32 and blue 31 the level is 159712 >> 11 = 77.
                pixel = grey(((2047 - d) * noise + 4 * d * blue) >> 11);
            }
        }
    }
}

void ReferenceDemo::tile_swap(std::int32_t t) {
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            const SdlRect block = sdl_rect(16 * column, 16 * row, 16, 16);
            // Halved delays run from 0 to 3439, so the last tile changes at 34040, before the
            // window closes.
            const bool landscape = t - 30600 - (delays_[row * 20 + column] >> 1) > 0;
            blit(landscape ? Landscape : Title, block, block.x, block.y);
        }
    }
}

void ReferenceDemo::drops(std::int32_t t) {
    const std::int32_t e = t - 34400;
    const std::int32_t q = e / 5;
    // Scales how far the phases spread the drops: 2048 applies them in full, since (2048 * phase)
    // >> 11 is phase.
    const std::int32_t s = t <= 35447 ? e : 2048;
    for (std::int32_t k = 0; k < 128; ++k) {
        // The exclusive or only reorders 0 to 127, so no two drops share a phase.
        const std::int32_t phase = (k ^ 0x54) & 0x7F;
        const std::int32_t offset = (((k ^ 0x38) * (5 - k)) >> 1) & 0x3F;
        const int a = k & 63;
        const int g = k & 15;
        const std::uint16_t main = rgb565(157 - a, 52 - g, 127 - a);
        const std::uint16_t edge = rgb565(155 - a, 51 - g, 125 - a);
        // Rows wrap within 112 to 239, falling one row per 5 ms. For k = 0 at e = 1000, q is 200
        // and the phase 84 adds 41, so the row is 112 + 241 % 128 = 225.
        const int row = 112 + (q + ((s * phase) >> 11)) % 128;
        const int column = 122 + offset;
        const struct {
            int dx, dy;
            std::uint16_t colour;
        } square[] = {
            {0, 0, main},  {0, 1, main},   {0, -1, main}, {1, 1, edge},  {1, 0, main},
            {-1, 0, main}, {-1, -1, edge}, {-1, 1, edge}, {1, -1, edge},
        };
        for (const auto& dot : square) {
            const int x = column + dot.dx;
            const int y = row + dot.dy;
            // A drop centred on row 239 reaches row 240, just below the screen.
            if (0 <= x && x < kWidth && 0 <= y && y < kHeight) {
                screen_.at(x, y) = dot.colour;
            }
        }
    }
}

// Each moving edge ends where the fixed shape of the next window begins: 792 ms make 99 steps, the
// bar's full height. The finished shapes are redrawn every frame because the drops cross their
// columns.
void ReferenceDemo::frame_and_credits(std::int32_t t) {
    if (within(t, 45900, 46692)) {
        const int s = steps(t, 45900);
        fill(sdl_rect(140, 240 - s, 7, s), kWhite);
    }
    if (within(t, 46692, 60760)) {
        fill(sdl_rect(140, 141, 7, 99), kWhite);
    }
    if (within(t, 46800, 48184)) {
        fill(sdl_rect(147, 141, steps(t, 46800), 7), kWhite);
    }
    if (within(t, 48184, 60760)) {
        fill(sdl_rect(147, 141, 173, 7), kWhite);
    }
    if (within(t, 48184, 49568)) {
        const int s = steps(t, 48184);
        fill(sdl_rect(320 - s, 148, s, 92), kBlack);
    }
    if (within(t, 49568, 60760)) {
        fill(sdl_rect(147, 148, 173, 92), kBlack);
    }
    if (within(t, 49720, 53400)) {
        blit(FirstCredit, std::nullopt, 164, 163);
    }
    if (within(t, 53400, 57080)) {
        blit(SecondCredit, std::nullopt, 164, 163);
    }
    if (within(t, 57080, 60760)) {
        blit(ThirdCredit, std::nullopt, 164, 170);
    }
}

void ReferenceDemo::frame_collapse(std::int32_t t) {
    if (within(t, 60760, 61888)) {
        const int s = steps(t, 60760);
        // Top and height change together, which keeps the bottom edge at row 240 while the bar
        // grows upwards. The black panel below does the same.
        fill(sdl_rect(140, 141 - s, 7, 99 + s), kWhite);
    }
    if (within(t, 60760, 61840)) {
        fill(sdl_rect(147, 141 - steps(t, 60760), 173, 7), kWhite);
    }
    if (within(t, 61840, 61896)) {
        fill(sdl_rect(147, 0, 173, 7 - steps(t, 61840)), kWhite);
    }
    if (within(t, 60760, 61896)) {
        const int s = steps(t, 60760);
        fill(sdl_rect(147, 148 - s, 173, 92 + s), kBlack);
    }
}

void ReferenceDemo::closing(std::int32_t t) {
    if (within(t, 61888, 63272)) {
        const int s = steps(t, 61888);
        fill(sdl_rect(140 + s, 0, 7, 240), kWhite);
        fill(sdl_rect(147 + s, 0, 173 - s, 240), kBlack);
    }
    if (within(t, 63272, 65766)) {
        // The bar's right edge, 320 - steps, is the left edge of the end picture, so the two move
        // in together.
        fill(sdl_rect(313 - steps(t, 63272), 0, 7, 240), kWhite);
    }
    if (within(t, 65766, 65832)) {
        fill(sdl_rect(0, 0, 320, 240), kWhite);
    }
    if (within(t, 63272, 65832)) {
        // Must follow the full white fill above, which would otherwise hide the picture; only the
        // columns to its left stay white.
        blit(End, std::nullopt, 320 - steps(t, 63272), 0);
    }
    if (within(t, 65832, 70000)) {
        blit(End, std::nullopt, 0, 0);
    }
}

}  // namespace reference
