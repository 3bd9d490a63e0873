#include <gtest/gtest.h>

#include "shell/layer_table.h"
#include "tests/reference/reference_demo.h"
#include "tests/scenes/layer_fixture.h"

namespace {

using reference::rgb565;

struct Colour {
    int r, g, b;
    std::uint16_t pixel() const { return rgb565(r, g, b); }
};

struct DropCase {
    std::int32_t t;
    int drop;
    int x, y;  // where its centre must be
    Colour main, edge;
    bool whole_square;  // false where a later drop covers part of it
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << "drop " << c.drop << " at " << c.t;
}

class DropPlace : public ::testing::TestWithParam<DropCase> {};

// Drop 0 has phase 84 and column offset 12, drop 3 offset 59, drop 5 offset 0; at 35447 the
// drops are still drawing apart (about half their phase), at 35448 they jump to their full phase.
TEST_P(DropPlace, CentreAndSquare) {
    const DropCase c = GetParam();
    LayerFixture fixture;
    draw_layer("drops", c.t, fixture.context());
    EXPECT_EQ(fixture.at(c.x, c.y), c.main.pixel());
    if (c.whole_square) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const bool corner = dx != 0 && dy != 0;
                EXPECT_EQ(fixture.at(c.x + dx, c.y + dy), (corner ? c.edge : c.main).pixel())
                    << "at offset " << dx << "," << dy;
            }
        }
    }
}

constexpr Colour kDrop0Main{157, 52, 127}, kDrop0Edge{155, 51, 125};
constexpr Colour kDrop3Main{154, 49, 124}, kDrop3Edge{152, 48, 122};
constexpr Colour kDrop5Main{152, 47, 122}, kDrop5Edge{150, 46, 120};
constexpr Colour kDrop127Main{94, 37, 64}, kDrop127Edge{92, 36, 62};

INSTANTIATE_TEST_SUITE_P(
    Drops, DropPlace,
    ::testing::Values(DropCase{35447, 0, 134, 235, kDrop0Main, kDrop0Edge, false},
                      DropCase{35448, 0, 134, 149, kDrop0Main, kDrop0Edge, true},
                      DropCase{36000, 0, 134, 132, kDrop0Main, kDrop0Edge, true},
                      DropCase{65831, 0, 134, 210, kDrop0Main, kDrop0Edge, true},
                      DropCase{35448, 3, 181, 152, kDrop3Main, kDrop3Edge, true},
                      DropCase{40000, 3, 181, 167, kDrop3Main, kDrop3Edge, true},
                      DropCase{35448, 5, 122, 146, kDrop5Main, kDrop5Edge, false},
                      DropCase{35447, 127, 143, 214, kDrop127Main, kDrop127Edge, true},
                      DropCase{35448, 127, 143, 236, kDrop127Main, kDrop127Edge, true},
                      DropCase{65831, 127, 143, 169, kDrop127Main, kDrop127Edge, true}));

// At the first millisecond every drop sits on row 112: two per column offset, their squares
// cover rows 111 to 113 of columns 121 to 186 and nothing else.
TEST(Drops, AllStartOnRow112AcrossTheBand) {
    LayerFixture fixture;
    draw_layer("drops", 34400, fixture.context());
    const reference::Image screen = fixture.screen();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool in_band = 121 <= x && x <= 186 && 111 <= y && y <= 113;
            ASSERT_EQ(screen.at(x, y) != kUntouched, in_band) << "at (" << x << "," << y << ")";
        }
    }
}

// At 35448 drop 122 (phase 46) reaches m = 127: its centre is on the screen's last row and the
// three pixels below it are not written.
TEST(Drops, LastRowWritesNothingBelowTheScreen) {
    LayerFixture fixture(1);
    draw_layer("drops", 35448, fixture.context());
    const Colour main{99, 42, 69}, edge{97, 41, 67};
    EXPECT_EQ(fixture.at(165, 239), main.pixel());
    EXPECT_EQ(fixture.at(164, 238), edge.pixel());
    EXPECT_EQ(fixture.at(165, 238), main.pixel());
    for (int x = 0; x < kScreenWidth; ++x) {
        ASSERT_EQ(fixture.at(x, kScreenHeight), kUntouched) << "below the screen at column " << x;
    }
}

TEST(Drops, DrawOnlyInsideTheirWindow) {
    const std::pair<std::int32_t, bool> cases[] = {
        {34399, false}, {34400, true}, {65831, true}, {65832, false}};
    for (const auto& [t, draws] : cases) {
        LayerFixture fixture;
        draw_layer("drops", t, fixture.context());
        EXPECT_EQ(!same_screen(Sketch(kUntouched).image(), fixture.screen()), draws) << t;
    }
}

}  // namespace
