// The reference rendering models SDL's clipping, its BMP loading and the block table fill on
// its own; these check that model against SDL and the shell on cases the demo never meets.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/block_table.h"
#include "base/screen_surface.h"
#include "tests/reference/block_order.h"
#include "tests/reference/bmp565_reader.h"
#include "tests/reference/sdl_clipping.h"
#include "tests/scenes/fixture_pictures.h"
#include "tests/support/temp_folder.h"

namespace {

// The cases below are placed against these sizes: x 28 plus width 10 passes the right edge at 32,
// and y 20 plus height 10 passes the bottom at 24. With other sizes they would no longer meet the
// edges.
constexpr int kTargetW = 32;
constexpr int kTargetH = 24;

SDL_Surface* make_surface(int w, int h) {
    return make_screen_surface(w, h);
}

// Packs the rows together, top to bottom, so that the result compares directly with a vector of w
// * h pixels. Rows are found through the pitch, in bytes, because SDL may pad them. Pixels are
// read as two bytes each, so the surface must be 16 bits deep.
std::vector<std::uint16_t> pixels_of(SDL_Surface* surface) {
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

struct FillCase {
    int x, y, w, h;
};

// GoogleTest finds this by its argument's type and prints a failing case with it, where it would
// otherwise dump raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << "{" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << "}";
}

class FillClipping : public ::testing::TestWithParam<FillCase> {};

// Fills the same rectangle twice, once through SDL and once by hand from the model's clipped area,
// then compares whole surfaces, so a stray pixel outside the area fails too. For {28, 20, 10, 10}
// both must leave 4x4 pixels at (28, 20); for {-3, -2, 6, 5}, 3x3 pixels at (0, 0).
TEST_P(FillClipping, TouchesWhatSdlFillRectTouches) {
    const auto [x, y, w, h] = GetParam();
    SDL_Surface* target = make_surface(kTargetW, kTargetH);
    SDL_FillRect(target, nullptr, 0);
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    // SDL writes the clipped rectangle back into rect, which is why the model below is given the
    // case's own numbers.
    SDL_FillRect(target, &rect, 0xFFFF);

    std::vector<std::uint16_t> expected(kTargetW * kTargetH, 0);
    // With no area, expected stays 0 throughout. That is the right answer for {5, 5, 0, 4}, which
    // has no width, and for {32, 0, 3, 3}, which starts just past the last column.
    if (const auto area =
            reference::clip_fill(reference::sdl_rect(x, y, w, h), kTargetW, kTargetH)) {
        for (int row = area->y; row < area->y + area->h; ++row) {
            for (int column = area->x; column < area->x + area->w; ++column) {
                expected[row * kTargetW + column] = 0xFFFF;
            }
        }
    }
    EXPECT_EQ(pixels_of(target), expected);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(Reference, FillClipping,
                         ::testing::Values(FillCase{3, 4, 5, 6}, FillCase{-3, -2, 6, 5},
                                           FillCase{28, 20, 10, 10}, FillCase{5, 5, 0, 4},
                                           FillCase{5, 5, 4, 0}, FillCase{32, 0, 3, 3},
                                           FillCase{-10, 0, 5, 3}, FillCase{0, 0, 32, 24},
                                           FillCase{-5, -5, 100, 100}));

struct BlitCase {
    // When set, the part_ fields are ignored: SDL gets a null source rectangle and the model an
    // empty optional.
    bool whole;  // no source rectangle
    int part_x, part_y, part_w, part_h;
    int to_x, to_y;
};

void PrintTo(const BlitCase& c, std::ostream* out) {
    if (c.whole) {
        *out << "whole";
    } else {
        *out << "{" << c.part_x << ", " << c.part_y << ", " << c.part_w << ", " << c.part_h << "}";
    }
    *out << " to (" << c.to_x << ", " << c.to_y << ")";
}

class BlitClipping : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitClipping, CopiesWhatSdlUpperBlitCopies) {
    const BlitCase c = GetParam();
    const reference::Image picture = patterned_picture(10, 8, 4);
    SDL_Surface* source = make_surface(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // The offset is in bytes, so it is added before the cast to 16-bit pixels.
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(source->pixels) +
                                                     y * source->pitch);
        for (int x = 0; x < picture.width; ++x) {
            row[x] = picture.at(x, y);
        }
    }
    SDL_Surface* target = make_surface(kTargetW, kTargetH);
    SDL_FillRect(target, nullptr, 0);
    SDL_Rect part{static_cast<Sint16>(c.part_x), static_cast<Sint16>(c.part_y),
                  static_cast<Uint16>(c.part_w), static_cast<Uint16>(c.part_h)};
    // The destination's width and height must play no part.
    SDL_Rect at{static_cast<Sint16>(c.to_x), static_cast<Sint16>(c.to_y), 1, 1};
    SDL_UpperBlit(source, c.whole ? nullptr : &part, target, &at);

    std::vector<std::uint16_t> expected(kTargetW * kTargetH, 0);
    const auto reference_part =
        c.whole ? std::nullopt
                : std::optional(reference::sdl_rect(c.part_x, c.part_y, c.part_w, c.part_h));
    // Clipping one side has to move the other. The whole picture sent to (-4, -3) loses 4 columns
    // and 3 rows, leaving 6x5 pixels from (4, 3) at (0, 0). The part {-3, -2, 6, 6} sent to (10,
    // 10) starts outside the picture, so 3x4 pixels from (0, 0) land at (13, 12).
    if (const auto area = reference::clip_blit(reference_part, picture.width, picture.height,
                                               c.to_x, c.to_y, kTargetW, kTargetH)) {
        for (int row = 0; row < area->source.h; ++row) {
            for (int column = 0; column < area->source.w; ++column) {
                expected[(area->to_y + row) * kTargetW + area->to_x + column] =
                    picture.at(area->source.x + column, area->source.y + row);
            }
        }
    }
    EXPECT_EQ(pixels_of(target), expected);
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, BlitClipping,
    ::testing::Values(BlitCase{true, 0, 0, 0, 0, 3, 2}, BlitCase{true, 0, 0, 0, 0, -4, -3},
                      BlitCase{true, 0, 0, 0, 0, 27, 20}, BlitCase{true, 0, 0, 0, 0, 32, 0},
                      BlitCase{false, 2, 1, 5, 4, 6, 7}, BlitCase{false, 6, 5, 9, 9, 1, 1},
                      BlitCase{false, -3, -2, 6, 6, 10, 10}, BlitCase{false, -3, 0, 6, 6, 1, 0},
                      BlitCase{false, 4, 3, 6, 5, -2, -1}, BlitCase{false, 11, 0, 4, 4, 0, 0},
                      BlitCase{false, 2, 2, 3, 3, 30, 22}));

// Bottom-up and top-down files, and a width whose rows need padding.
TEST(Reference, BmpReaderMatchesSdlLoader) {
    TempFolder folder;
    for (const bool top_down : {false, true}) {
        const auto path = folder.path() / "picture.bmp";
        // 13 pixels take 26 bytes, and BMP rows are padded to a multiple of four, here 28. A
        // reader that ignored the padding would slip by one pixel a row.
        const reference::Image written = patterned_picture(13, 7, 2);
        write_picture(path, written, top_down);
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        ASSERT_NE(loaded, nullptr) << SDL_GetError();
        // Must hold before pixels_of is called, since that reads two bytes a pixel.
        ASSERT_EQ(loaded->format->BitsPerPixel, 16);
        const auto read = reference::read_bmp565(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->pixels, written.pixels);
        EXPECT_EQ(pixels_of(loaded), written.pixels) << "top-down " << top_down;
        SDL_FreeSurface(loaded);
    }
    // A file that cannot be opened gives an empty result, which is a different answer from a
    // picture without pixels.
    EXPECT_FALSE(reference::read_bmp565(folder.path() / "missing.bmp"));
}

// Scripted draws: small and large steps, draws whose low byte is 0 (counted as 256) and steps
// that go round the nearly full table more than once.
TEST(Reference, DelayTableFillAgreesWithTheShell) {
    const std::vector<std::vector<int>> scripts = {
        {1}, {255}, {0}, {256, 512, 7}, {255, 0, 3, 1 << 20, 200, 0, 99},
    };
    for (const auto& script : scripts) {
        std::size_t next = 0;
        // Starts the script again when it runs out, so a script of one number gives that number
        // for every draw.
        const auto draw = [&] { return script[next++ % script.size()]; };
        const reference::DelayTable expected = reference::fill_delay_table(draw);
        // Both fills must see the same draws from the start; without this the second would begin
        // wherever the first stopped in the script.
        next = 0;
        const BlockDelayTable actual = fill_block_delay_table(draw);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin()));
        std::vector<std::int32_t> sorted(expected.begin(), expected.end());
        std::sort(sorted.begin(), sorted.end());
        for (int n = 0; n < 300; ++n) {
            // The 300 values run from 1 (n = 0) to 6878 (n = 299) in steps of 23. Sorting a copy
            // shows a value that is missing or repeated, which agreement between the two fills
            // alone would not.
            ASSERT_EQ(sorted[n], 1 + 23 * n) << "every value is placed once";
        }
    }
}

}  // namespace
