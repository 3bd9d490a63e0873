#include <gtest/gtest.h>

#include <vector>

#include "shell/layer_table.h"
#include "tests/scenes/layer_fixture.h"

namespace {

constexpr std::uint32_t kSeed = 7;

// The first `count` numbers of the noise restarted from kSeed.
std::vector<std::uint32_t> draws_after_seed(int count) {
    NoiseGenerator noise(kSeed);
    std::vector<std::uint32_t> values(count);
    for (std::uint32_t& value : values) {
        value = noise.next();
    }
    return values;
}

// Layers 4 and 5 at demo time t with the noise restarted; returns how many numbers the dissolve
// drew, found by where the next number sits in the restarted sequence.
int draw_title_and_dissolve(LayerFixture& fixture, std::int32_t t) {
    constexpr int kAtMost = kScreenPixels + 1;
    const std::vector<std::uint32_t> expected = draws_after_seed(kAtMost);
    fixture.noise() = NoiseGenerator(kSeed);
    draw_layer("title picture", t, fixture.context());
    draw_layer("block dissolve", t, fixture.context());
    const std::uint32_t next = fixture.noise().next();
    for (int used = 0; used < kAtMost; ++used) {
        if (expected[used] == next) {
            return used;
        }
    }
    return -1;
}

// The grey level of a fading pixel with noise n over a picture pixel of blue field b.
int fade_level(std::int32_t d, int n, int b) {
    return ((2047 - d) * n + 4 * d * b) >> 11;
}

// One block (row 1, column 1) starts late; every other block has long finished.
constexpr int kBlock = 21;
constexpr int kBlockX = 16;
constexpr int kBlockY = 16;
constexpr std::int32_t kLateDelay = 4000;

struct BlockTimeCase {
    std::int32_t d;  // the block's time: demo time - 15000 - its delay
    bool draws_noise;
};

void PrintTo(const BlockTimeCase& c, std::ostream* out) {
    *out << "d = " << c.d;
}

class BlockTime : public ::testing::TestWithParam<BlockTimeCase> {};

// Before its start (d <= 0) the block is fresh static; while fading it mixes the static with
// four times the title's blue field; from d = 2048 it is the title in its own colours and draws
// no random numbers.
TEST_P(BlockTime, DecidesStaticFadeOrTrueColour) {
    const auto [d, draws_noise] = GetParam();
    LayerFixture fixture;
    fixture.delays.fill(1);
    fixture.delays[kBlock] = kLateDelay;
    const std::int32_t t = 15000 + kLateDelay + d;

    const int used = draw_title_and_dissolve(fixture, t);
    EXPECT_EQ(used, draws_noise ? 256 : 0);

    const std::vector<std::uint32_t> noise = draws_after_seed(256);
    const reference::Image& title = LayerFixture::picture(Picture::Title);
    const reference::Image screen = fixture.screen();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool in_block = block_of_pixel(x, y) == kBlock;
            std::uint16_t expected = title.at(x, y);
            if (in_block && draws_noise) {
                // The block's pixels take the draws in memory order: row by row, left to right.
                const int n = static_cast<int>(noise[(y - kBlockY) * 16 + (x - kBlockX)] & 63);
                expected = grey565(d <= 0 ? n : fade_level(d, n, title.at(x, y) & 31));
            }
            ASSERT_EQ(screen.at(x, y), expected) << "at (" << x << "," << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dissolve, BlockTime,
                         ::testing::Values(BlockTimeCase{-1000, true}, BlockTimeCase{0, true},
                                           BlockTimeCase{1, true}, BlockTimeCase{1024, true},
                                           BlockTimeCase{2047, true}, BlockTimeCase{2048, false},
                                           BlockTimeCase{5000, false}));

// At its last fading millisecond a block is the title's blue field times four, scaled by
// 2047/2048: 4b - 1 or 4b depending on the noise, and black where the blue field is 0.
TEST(Dissolve, LastFadingMillisecondIsFourTimesTheBlueField) {
    LayerFixture fixture;
    fixture.delays.fill(1);
    fixture.delays[kBlock] = kLateDelay;
    draw_title_and_dissolve(fixture, 15000 + kLateDelay + 2047);
    const reference::Image& title = LayerFixture::picture(Picture::Title);
    bool saw_blue_zero = false;
    for (int y = kBlockY; y < kBlockY + 16; ++y) {
        for (int x = kBlockX; x < kBlockX + 16; ++x) {
            const int b = title.at(x, y) & 31;
            const std::uint16_t pixel = fixture.at(x, y);
            saw_blue_zero |= b == 0;
            if (b == 0) {
                EXPECT_EQ(pixel, 0) << "at (" << x << "," << y << ")";
            } else {
                EXPECT_TRUE(pixel == grey565(4 * b) || pixel == grey565(4 * b - 1))
                    << "at (" << x << "," << y << ") blue " << b;
            }
        }
    }
    EXPECT_TRUE(saw_blue_zero) << "the fixture title should have blue field 0 in this block";
}

// Two neighbouring unfinished blocks share the draws row by row: a pixel row of the first
// block, then the same row of the second, as the pixels lie in memory.
TEST(Dissolve, NoiseFollowsPixelMemoryOrderAcrossBlocks) {
    LayerFixture fixture;
    fixture.delays.fill(1);
    fixture.delays[0] = kLateDelay;
    fixture.delays[1] = kLateDelay;
    EXPECT_EQ(draw_title_and_dissolve(fixture, 15000 + kLateDelay), 512);
    const std::vector<std::uint32_t> noise = draws_after_seed(512);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(fixture.at(x, y), grey565(static_cast<int>(noise[y * 32 + x] & 63)))
                << x << "," << y;
        }
    }
}

struct WindowCase {
    std::int32_t t;
    int expected_draws;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << "demo time " << c.t;
}

class DissolveWindow : public ::testing::TestWithParam<WindowCase> {};

// With every block still to start, the layer draws one value per pixel inside its window and
// none outside it.
TEST_P(DissolveWindow, DrawsOnlyInsideItsWindow) {
    LayerFixture fixture;
    fixture.delays.fill(9000);
    EXPECT_EQ(draw_title_and_dissolve(fixture, GetParam().t), GetParam().expected_draws);
}

INSTANTIATE_TEST_SUITE_P(Dissolve, DissolveWindow,
                         ::testing::Values(WindowCase{14999, 0}, WindowCase{15000, 76800},
                                           WindowCase{24399, 76800}, WindowCase{24400, 0}));

// With the demo's own table the first frame is all static, and by the layer's last millisecond
// every block has finished: the title shows plain and no random number is drawn.
TEST(Dissolve, DemoTableStartsAllStaticAndEndsWithTheTitleAlone) {
    LayerFixture fixture;
    NoiseGenerator unseeded;
    fixture.delays = fill_block_delay_table(unseeded);
    EXPECT_EQ(draw_title_and_dissolve(fixture, 15000), 76800);
    EXPECT_EQ(draw_title_and_dissolve(fixture, 24399), 0);
    reference::Image title = LayerFixture::picture(Picture::Title);
    EXPECT_TRUE(same_screen(title, fixture.screen()));
}

}  // namespace
