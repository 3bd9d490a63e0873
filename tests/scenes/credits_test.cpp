#include <gtest/gtest.h>

#include "shell/layer_table.h"
#include "tests/scenes/layer_fixture.h"

namespace {

struct FrameCase {
    std::int32_t t;
    std::vector<Paint> expected;  // over an untouched screen, in drawing order
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << "demo time " << c.t;
}

class FrameAndCredits : public ::testing::TestWithParam<FrameCase> {};

// Layers 9 to 11 on their own: the lines grow and hold, the box opens and holds, the credit
// pictures take their turns inside it, then lines and box extend to the top edge.
TEST_P(FrameAndCredits, DrawExactlyTheseFillsAndPictures) {
    LayerFixture fixture;
    const DrawContext ctx = fixture.context();
    const std::int32_t t = GetParam().t;
    draw_layer("frame lines", t, ctx);
    draw_layer("credit pictures", t, ctx);
    draw_layer("frame collapse", t, ctx);
    EXPECT_TRUE(
        same_screen(Sketch(kUntouched).apply(GetParam().expected).image(), fixture.screen()));
}

const Paint kHeldVertical = white(140, 141, 7, 99);
const Paint kHeldHorizontal = white(147, 141, 173, 7);
const Paint kHeldBox = black(147, 148, 173, 92);

INSTANTIATE_TEST_SUITE_P(
    Credits, FrameAndCredits,
    ::testing::Values(
        // The vertical line: nothing at its first millisecond, one row after 8 ms, then held.
        FrameCase{45899, {}}, FrameCase{45900, {}}, FrameCase{45908, {white(140, 239, 7, 1)}},
        FrameCase{46691, {white(140, 142, 7, 98)}}, FrameCase{46692, {kHeldVertical}},
        // The horizontal line grows from column 147, then holds to the right edge.
        FrameCase{46800, {kHeldVertical}}, FrameCase{46808, {kHeldVertical, white(147, 141, 1, 7)}},
        FrameCase{48183, {kHeldVertical, white(147, 141, 172, 7)}},
        FrameCase{48184, {kHeldVertical, kHeldHorizontal}},
        // The box opens from the right edge, then holds.
        FrameCase{48192, {kHeldVertical, kHeldHorizontal, black(319, 148, 1, 92)}},
        FrameCase{49567, {kHeldVertical, kHeldHorizontal, black(148, 148, 172, 92)}},
        FrameCase{49719, {kHeldVertical, kHeldHorizontal, kHeldBox}},
        // The credit pictures' turns; the first is larger than the box and is clipped by the
        // screen's edges.
        FrameCase{
            49720,
            {kHeldVertical, kHeldHorizontal, kHeldBox, picture_at(Picture::FirstCredit, 164, 163)}},
        FrameCase{
            53399,
            {kHeldVertical, kHeldHorizontal, kHeldBox, picture_at(Picture::FirstCredit, 164, 163)}},
        FrameCase{53400,
                  {kHeldVertical, kHeldHorizontal, kHeldBox,
                   picture_at(Picture::SecondCredit, 164, 163)}},
        FrameCase{57079,
                  {kHeldVertical, kHeldHorizontal, kHeldBox,
                   picture_at(Picture::SecondCredit, 164, 163)}},
        FrameCase{
            57080,
            {kHeldVertical, kHeldHorizontal, kHeldBox, picture_at(Picture::ThirdCredit, 164, 170)}},
        FrameCase{
            60759,
            {kHeldVertical, kHeldHorizontal, kHeldBox, picture_at(Picture::ThirdCredit, 164, 170)}},
        // The collapse starts as the held frame without a picture and extends to the top.
        FrameCase{60760, {kHeldVertical, kHeldHorizontal, kHeldBox}},
        FrameCase{61839, {white(140, 7, 7, 233), white(147, 7, 173, 7), black(147, 14, 173, 226)}},
        FrameCase{61840, {white(140, 6, 7, 234), white(147, 0, 173, 7), black(147, 13, 173, 227)}},
        FrameCase{61887, {white(140, 1, 7, 239), white(147, 0, 173, 2), black(147, 8, 173, 232)}},
        FrameCase{61888, {white(147, 0, 173, 1), black(147, 7, 173, 233)}},
        FrameCase{61895, {white(147, 0, 173, 1), black(147, 7, 173, 233)}}, FrameCase{61896, {}}));

}  // namespace
