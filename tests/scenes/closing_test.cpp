#include <gtest/gtest.h>

#include "base/timeline.h"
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

class Closing : public ::testing::TestWithParam<FrameCase> {};

// Layers 12 to 16 on their own, in table order: the sweep right, the wipe line left with the
// end picture behind it, the flash under the end picture, and the hold.
TEST_P(Closing, DrawsExactlyTheseFillsAndPictures) {
    LayerFixture fixture;
    const DrawContext ctx = fixture.context();
    const std::int32_t t = GetParam().t;
    draw_layer("rightward sweep", t, ctx);
    draw_layer("closing wipe line", t, ctx);
    draw_layer("edge flash", t, ctx);
    draw_layer("end slide-in", t, ctx);
    draw_layer("end hold", t, ctx);
    EXPECT_TRUE(
        same_screen(Sketch(kUntouched).apply(GetParam().expected).image(), fixture.screen()));
}

const Paint kWholeScreenWhite = white(0, 0, 320, 240);

INSTANTIATE_TEST_SUITE_P(
    Sweeps, Closing,
    ::testing::Values(
        FrameCase{61887, {}}, FrameCase{61888, {white(140, 0, 7, 240), black(147, 0, 173, 240)}},
        FrameCase{61896, {white(141, 0, 7, 240), black(148, 0, 172, 240)}},
        FrameCase{63271, {white(312, 0, 7, 240), black(319, 0, 1, 240)}},
        // The wipe line enters at the right edge with the end picture still off screen.
        FrameCase{63272, {white(313, 0, 7, 240)}},
        FrameCase{63280, {white(312, 0, 7, 240), picture_at(Picture::End, 319, 0)}},
        FrameCase{65765, {white(2, 0, 7, 240), picture_at(Picture::End, 9, 0)}},
        // The flash goes under the sliding picture and leaves a white strip at the left edge.
        FrameCase{65766, {kWholeScreenWhite, picture_at(Picture::End, 9, 0)}},
        FrameCase{65831, {kWholeScreenWhite, picture_at(Picture::End, 1, 0)}},
        FrameCase{65832, {picture_at(Picture::End, 0, 0)}},
        FrameCase{timeline::kDemoEnd - 1, {picture_at(Picture::End, 0, 0)}},
        FrameCase{timeline::kDemoEnd, {}}));

// The fresh landscape that clears the drops' streaks, from 61840 until the hold.
TEST(Closing, LandscapeRedrawWindow) {
    const std::pair<std::int32_t, bool> cases[] = {
        {61839, false}, {61840, true}, {65831, true}, {65832, false}};
    for (const auto& [t, drawn] : cases) {
        LayerFixture fixture;
        draw_layer("landscape redraw", t, fixture.context());
        Sketch expected(kUntouched);
        if (drawn) {
            expected.place(Picture::Landscape, 0, 0);
        }
        EXPECT_TRUE(same_screen(expected.image(), fixture.screen())) << t;
    }
}

}  // namespace
