#include <gtest/gtest.h>

#include "shell/layer_table.h"
#include "tests/scenes/layer_fixture.h"

namespace {

// The block under test sits at row 2, column 3; every other block keeps a delay that switches
// it after every case's time.
constexpr int kBlock = 43;
constexpr int kBlockX = 48;
constexpr int kBlockY = 32;

struct SwapCase {
    std::int32_t delay;
    std::int32_t t;
    bool landscape;
};

void PrintTo(const SwapCase& c, std::ostream* out) {
    *out << "delay " << c.delay << " at " << c.t;
}

class TileSwap : public ::testing::TestWithParam<SwapCase> {};

// A block switches one millisecond after 30600 plus its halved delay (the comparison is
// strict); until then it is copied from the title picture.
TEST_P(TileSwap, BlockSwitchesOneMillisecondAfterItsHalvedDelay) {
    const auto [delay, t, landscape] = GetParam();
    LayerFixture fixture;
    fixture.delays.fill(7000);
    fixture.delays[kBlock] = delay;
    draw_layer("tile swap", t, fixture.context());

    Sketch expected(kUntouched);
    expected.place(Picture::Title, 0, 0);
    if (landscape) {
        expected.copy_area(Picture::Landscape, kBlockX, kBlockY, 16, 16);
    }
    EXPECT_TRUE(same_screen(expected.image(), fixture.screen()));
}

INSTANTIATE_TEST_SUITE_P(Swap, TileSwap,
                         ::testing::Values(SwapCase{47, 30623, false}, SwapCase{47, 30624, true},
                                           SwapCase{1, 30600, false}, SwapCase{1, 30601, true},
                                           SwapCase{0, 30600, false}, SwapCase{0, 30601, true},
                                           SwapCase{6878, 34039, false},
                                           SwapCase{6878, 34040, true},
                                           SwapCase{6877, 34038, false},
                                           SwapCase{6877, 34039, true}));

// By 34040 every block of the demo's own table shows the landscape.
TEST(Swap, EveryBlockOfTheDemoTableIsLandscapeBy34040) {
    LayerFixture fixture;
    NoiseGenerator unseeded;
    fixture.delays = fill_block_delay_table(unseeded);
    draw_layer("tile swap", 34040, fixture.context());
    EXPECT_TRUE(
        same_screen(Sketch(kUntouched).place(Picture::Landscape, 0, 0).image(), fixture.screen()));
    draw_layer("tile swap", 30600, fixture.context());
    EXPECT_TRUE(
        same_screen(Sketch(kUntouched).place(Picture::Title, 0, 0).image(), fixture.screen()));
}

TEST(Swap, DrawsNothingOutsideItsWindow) {
    for (const std::int32_t t : {30599, 34400}) {
        LayerFixture fixture;
        fixture.delays.fill(1);
        draw_layer("tile swap", t, fixture.context());
        EXPECT_TRUE(same_screen(Sketch(kUntouched).image(), fixture.screen())) << t;
    }
}

}  // namespace
