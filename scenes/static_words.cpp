#include "scenes/static_words.h"

#include <array>
#include <cstddef>

namespace {

// A column range of a word strip and the screen column it lands on, drawn from its start time
// to the end of its word's window.
struct Piece {
    Sint16 strip_x;
    Uint16 width;
    int screen_x;
};

constexpr int kPieceRow = 110;
constexpr Uint16 kStripHeight = 19;

// The pieces land at their strip column plus 103, so the word rebuilds with its corner at
// (103, 110), letter group by letter group in this order.
constexpr std::array<Piece, 6> kFirstWordPieces = {{
    {0, 14, 103},
    {103, 11, 206},
    {16, 11, 119},
    {85, 15, 188},
    {28, 20, 131},
    {52, 30, 155},
}};

// The second word lands with its corner at (109, 110).
constexpr std::array<Piece, 6> kSecondWordPieces = {{
    {0, 12, 109},
    {91, 11, 200},
    {15, 14, 124},
    {73, 16, 182},
    {31, 25, 140},
    {59, 11, 168},
}};

// Each piece shows from its own start to the end of its word's window.
void draw_pieces(std::int32_t demo_time, const DrawContext& ctx, Picture strip,
                 const std::array<Piece, 6>& pieces, const std::array<std::int32_t, 6>& starts) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (demo_time >= starts[i]) {
            const Piece& piece = pieces[i];
            blit_part(ctx, ctx.pictures[strip],
                      SDL_Rect{piece.strip_x, 0, piece.width, kStripHeight}, piece.screen_x,
                      kPieceRow);
        }
    }
}

}  // namespace

void draw_first_word_pieces(std::int32_t demo_time, const DrawContext& ctx) {
    draw_pieces(demo_time, ctx, Picture::FirstWord, kFirstWordPieces,
                timeline::kFirstWordPieceStarts);
}

void draw_second_word_pieces(std::int32_t demo_time, const DrawContext& ctx) {
    draw_pieces(demo_time, ctx, Picture::SecondWord, kSecondWordPieces,
                timeline::kSecondWordPieceStarts);
}

// Each pixel becomes a grey of fresh noise (0 to 63) lifted by twice its own blue field, so a
// quarter of its level carries into the next frame and bright word pixels show as marks. The
// pixels take their numbers in memory order, row by row, left to right.
void draw_static_pass(std::int32_t, const DrawContext& ctx) {
    const ScreenLock lock(ctx.screen);
    const std::uint16_t* const grey = ctx.palette.grey.data();
    for (int y = 0; y < kScreenHeight; ++y) {
        NoiseGenerator::Run noise(ctx.noise, kScreenWidth);
        std::uint16_t* pixel = lock.row(y);
        for (const std::uint16_t* const end = pixel + kScreenWidth; pixel != end; ++pixel) {
            // Unsigned, so the table index needs no sign extension in this hot loop.
            *pixel = grey[(noise.next() & 63u) + 2u * (*pixel & 31u)];
        }
    }
}
