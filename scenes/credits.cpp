#include "scenes/credits.h"

using namespace timeline;

namespace {

// The finished frame: the vertical line, a horizontal line at rows 141 to 147 from the box's
// left column to the right edge, and the black box below it.
constexpr int kLineX = kFrameLineX;
constexpr int kLineWidth = kFrameLineWidth;
constexpr int kRuleY = 141;
constexpr int kBoxX = kFrameBoxX;
constexpr int kBoxY = 148;
constexpr int kBoxWidth = kFrameBoxWidth;
constexpr int kBoxHeight = 92;

// Each part of the frame holds from the end of its growth to the end of the frame's window.
constexpr Window held_after(Window growth) {
    return {growth.end, kFrameLines.end};
}

}  // namespace

void draw_frame_lines(std::int32_t t, const DrawContext& ctx) {
    // The vertical line grows up from the bottom edge, then holds.
    if (kVerticalLineGrows.contains(t)) {
        const int s = edge_steps(t, kVerticalLineGrows.start);
        fill(ctx, kLineX, kScreenHeight - s, kLineWidth, s, kWhite);
    }
    if (held_after(kVerticalLineGrows).contains(t)) {
        fill(ctx, kLineX, kRuleY, kLineWidth, kScreenHeight - kRuleY, kWhite);
    }
    // The horizontal line grows to the right, then holds.
    if (kHorizontalLineGrows.contains(t)) {
        fill(ctx, kBoxX, kRuleY, edge_steps(t, kHorizontalLineGrows.start), kLineWidth, kWhite);
    }
    if (held_after(kHorizontalLineGrows).contains(t)) {
        fill(ctx, kBoxX, kRuleY, kBoxWidth, kLineWidth, kWhite);
    }
    // The black box opens from the right edge, then holds.
    if (kBoxOpens.contains(t)) {
        const int s = edge_steps(t, kBoxOpens.start);
        fill(ctx, kScreenWidth - s, kBoxY, s, kBoxHeight, kBlack);
    }
    if (held_after(kBoxOpens).contains(t)) {
        fill(ctx, kBoxX, kBoxY, kBoxWidth, kBoxHeight, kBlack);
    }
}

// Each credit picture shows in turn; the third is lower because it is shorter.
void draw_credit_pictures(std::int32_t t, const DrawContext& ctx) {
    if (kFirstCredit.contains(t)) {
        blit_whole(ctx, Picture::FirstCredit, 164, 163);
    }
    if (kSecondCredit.contains(t)) {
        blit_whole(ctx, Picture::SecondCredit, 164, 163);
    }
    if (kThirdCredit.contains(t)) {
        blit_whole(ctx, Picture::ThirdCredit, 164, 170);
    }
}

// The lines and the box extend up to the top edge, where the horizontal line thins away.
void draw_frame_collapse(std::int32_t t, const DrawContext& ctx) {
    if (kVerticalLineExtends.contains(t)) {
        const int s = edge_steps(t, kVerticalLineExtends.start);
        fill(ctx, kLineX, kRuleY - s, kLineWidth, kScreenHeight - kRuleY + s, kWhite);
    }
    if (kHorizontalLineRises.contains(t)) {
        fill(ctx, kBoxX, kRuleY - edge_steps(t, kHorizontalLineRises.start), kBoxWidth, kLineWidth,
             kWhite);
    }
    if (kTopLineThins.contains(t)) {
        fill(ctx, kBoxX, 0, kBoxWidth, kLineWidth - edge_steps(t, kTopLineThins.start), kWhite);
    }
    // The box rises over the whole of the collapse.
    const int s = edge_steps(t, kFrameCollapse.start);
    fill(ctx, kBoxX, kBoxY - s, kBoxWidth, kBoxHeight + s, kBlack);
}
