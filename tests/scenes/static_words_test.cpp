/*
 * Draws the opening scene's layers by name on a screen in memory and reads the pixels back, to
 * check when the word pieces and the static appear and what they leave behind. The fixture holds
 * the screen, the pictures and the noise, and hands them to draw_layer through context(). The word
 * tests blank the screen between draws, because what is left on it would be counted as drawn. The
 * static tests seed noise_ first, then compare both the pixels and the generator's position
 * afterwards with a second generator started from the same seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/screen_surface.h"
#include "shell/layer_table.h"

namespace {

// A black 320x240 screen and word strips whose column x holds the pixel value x + 1, so every
// screen pixel tells which strip column landed on it.
class OpeningScene : public ::testing::Test {
  protected:
    OpeningScene() : screen_(make_screen_surface(kScreenWidth, kScreenHeight)) {
        for (Picture strip : {Picture::FirstWord, Picture::SecondWord}) {
            // Made in the same way as the screen, so that a blit carries the raw column numbers
            // over without converting colours.
            SDL_Surface* picture = make_screen_surface(114, 19);
            for (int y = 0; y < 19; ++y) {
                auto* row = reinterpret_cast<std::uint16_t*>(
                    static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
                for (int x = 0; x < 114; ++x) {
                    // Counting from 1 keeps 0 free to mean that nothing was drawn; the last
                    // column, 113, holds 114.
                    row[x] = static_cast<std::uint16_t>(x + 1);
                }
            }
            pictures_.replace(strip, picture);
        }
        palette_ = make_palette(screen_->format);
    }
    ~OpeningScene() override { SDL_FreeSurface(screen_); }

    DrawContext context() { return {screen_, pictures_, delays_, palette_, noise_}; }
    std::uint16_t& pixel(int x, int y) {
        // Steps by kScreenWidth and not by the pitch, which needs rows without padding. x and y
        // are not checked.
        return static_cast<std::uint16_t*>(screen_->pixels)[y * kScreenWidth + x];
    }

    // The strip columns visible on row 110, as (screen column, strip column) pairs.
    std::set<std::pair<int, int>> landed() {
        std::set<std::pair<int, int>> seen;
        for (int x = 0; x < kScreenWidth; ++x) {
            if (pixel(x, 110) != 0) {
                // Takes off the 1 that the constructor added: a value of 1 at screen column 103
                // becomes the pair (103, 0).
                seen.insert({x, pixel(x, 110) - 1});
            }
        }
        return seen;
    }

    SDL_Surface* screen_;
    PictureSet pictures_;
    BlockDelayTable delays_{};
    Palette palette_;
    NoiseGenerator noise_;
};

// The number the noise gives after `count` draws from `seed`.
std::uint32_t draw_after(std::uint32_t seed, int count) {
    NoiseGenerator noise(seed);
    for (int i = 0; i < count; ++i) {
        noise.next();
    }
    // This is draw number count + 1, so a count of 0 gives the seed's first number.
    return noise.next();
}

// The pieces that should be on screen: strip column ranges and the offset to the screen.
std::set<std::pair<int, int>> pieces(std::vector<std::pair<int, int>> ranges, int offset) {
    std::set<std::pair<int, int>> expected;
    for (auto [x, width] : ranges) {
        for (int column = x; column < x + width; ++column) {
            // With the first word's offset of 103, the range {103, 11} covers screen columns 206
            // to 216.
            expected.insert({column + offset, column});
        }
    }
    return expected;
}

TEST_F(OpeningScene, WordPiecesAppearInTheirWindows) {
    struct Case {
        std::int32_t time;
        std::vector<std::pair<int, int>> first, second;
    };
    // Ranges are (first column, width), in the order in which the pieces appear, so each earlier
    // moment of the word is a shorter run from the front of the list.
    const std::vector<std::pair<int, int>> all_first = {{0, 14},  {103, 11}, {16, 11},
                                                        {85, 15}, {28, 20},  {52, 30}};
    const std::vector<std::pair<int, int>> all_second = {{0, 12},  {91, 11}, {15, 14},
                                                         {73, 16}, {31, 25}, {59, 11}};
    // The times sit on both sides of a change: the sixth piece is absent at 10599 and present at
    // 10600. Pieces stay once shown, until the whole first word gives way to the second at 11000,
    // and that one is gone at 15000.
    const Case cases[] = {
        {7191, {}, {}},
        {7192, {{0, 14}}, {}},
        {7960, {{0, 14}, {103, 11}}, {}},
        {10599, {{0, 14}, {103, 11}, {16, 11}, {85, 15}, {28, 20}}, {}},
        {10600, all_first, {}},
        {10999, all_first, {}},
        {11000, {}, {{0, 12}}},
        {14599, {}, {{0, 12}, {91, 11}, {15, 14}, {73, 16}, {31, 25}}},
        {14999, {}, all_second},
        {15000, {}, {}},
    };
    for (const Case& c : cases) {
        SDL_FillRect(screen_, nullptr, 0);
        draw_layer("first word", c.time, context());
        EXPECT_EQ(landed(), pieces(c.first, 103)) << "first word at " << c.time;
        SDL_FillRect(screen_, nullptr, 0);
        draw_layer("second word", c.time, context());
        EXPECT_EQ(landed(), pieces(c.second, 109)) << "second word at " << c.time;
    }
}

TEST_F(OpeningScene, PiecesCoverRows110To128) {
    draw_layer("first word", 10600, context());
    for (int x = 0; x < kScreenWidth; ++x) {
        EXPECT_EQ(pixel(x, 109), 0) << x;
        // landed() looks at row 110 alone, so the height is checked here. The strip's 19 rows are
        // alike, and the last one lands on 110 + 18 = 128.
        EXPECT_EQ(pixel(x, 128), pixel(x, 110)) << x;
        EXPECT_EQ(pixel(x, 129), 0) << x;
    }
}

TEST_F(OpeningScene, StaticLiftsNoiseByTwiceTheBlueField) {
    // Black, white, and pixels whose blue field is all that counts.
    const std::uint16_t before[] = {0x0000, 0xFFFF, 0x001F, 0xFFE0, 0x0010, 0x8421};
    for (int i = 0; i < kScreenPixels; ++i) {
        pixel(i % kScreenWidth, i / kScreenWidth) = before[i % 6];
    }
    noise_ = NoiseGenerator(99);
    draw_layer("static pass", 3840, context());
    NoiseGenerator expected(99);
    int highest = 0;
    for (int i = 0; i < kScreenPixels; ++i) {
        // The noise adds 0 to 63 and the blue field 0 to 62, so a level is at most 125. 0xFFE0 has
        // no blue and counts as black, 0x001F counts as white, and 0x8421 adds 2. The expected
        // draws are taken row by row, left to right, so the pass must visit pixels in that order.
        const int level = static_cast<int>(expected.next() & 63) + 2 * (before[i % 6] & 31);
        ASSERT_EQ(pixel(i % kScreenWidth, i / kScreenWidth),
                  SDL_MapRGB(screen_->format, level, level, level))
            << i;
        highest = std::max(highest, level);
    }
    EXPECT_LE(highest, 125);
    EXPECT_EQ(noise_.next(), draw_after(99, kScreenPixels)) << "one draw per pixel";
}

TEST_F(OpeningScene, StaticRunsFrom3840To15000Only) {
    for (std::int32_t time : {0, 3839, 15000, 24000}) {
        // Seeded again for each time, because the check at the end of the loop takes a draw
        // itself.
        noise_ = NoiseGenerator(5);
        draw_layer("static pass", time, context());
        EXPECT_EQ(pixel(0, 0), 0) << time;
        EXPECT_EQ(pixel(319, 239), 0) << time;
        EXPECT_EQ(noise_.next(), draw_after(5, 0)) << "no draws outside the window, at " << time;
    }
    for (std::int32_t time : {3840, 14999}) {
        SDL_FillRect(screen_, nullptr, 0xFFFF);
        draw_layer("static pass", time, context());
        // White lifts a level to at least 62, which is 7 in a five-bit field; the highest level,
        // 125, gives 15, so the pixel cannot stay white.
        EXPECT_GE(pixel(0, 0) & 31, 62 >> 3) << "a white pixel turns to a bright grey at " << time;
        EXPECT_NE(pixel(0, 0), 0xFFFF);
    }
}

}  // namespace
