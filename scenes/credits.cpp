#include "scenes/credits.h"

namespace {

// The finished frame: a vertical line at columns 140 to 146, a horizontal line at rows 141 to
// 147 from column 147 to the right edge, and the black box below it.
constexpr int kLineX = 140;
constexpr int kLineWidth = 7;
constexpr int kRuleY = 141;
constexpr int kBoxX = 147;
constexpr int kBoxY = 148;
constexpr int kBoxWidth = 173;
constexpr int kBoxHeight = 92;

constexpr std::int32_t kHeldUntil = 60760;

}  // namespace

void draw_frame_lines(std::int32_t t, const DrawContext& ctx) {
    // The vertical line grows up from the bottom edge, then holds.
    if (in_window(t, 45900, 46692)) {
        const int s = edge_steps(t, 45900);
        fill(ctx, kLineX, kScreenHeight - s, kLineWidth, s, kWhite);
    }
    if (in_window(t, 46692, kHeldUntil)) {
        fill(ctx, kLineX, kRuleY, kLineWidth, kScreenHeight - kRuleY, kWhite);
    }
    // The horizontal line grows to the right, then holds.
    if (in_window(t, 46800, 48184)) {
        fill(ctx, kBoxX, kRuleY, edge_steps(t, 46800), kLineWidth, kWhite);
    }
    if (in_window(t, 48184, kHeldUntil)) {
        fill(ctx, kBoxX, kRuleY, kBoxWidth, kLineWidth, kWhite);
    }
    // The black box opens from the right edge, then holds.
    if (in_window(t, 48184, 49568)) {
        const int s = edge_steps(t, 48184);
        fill(ctx, kScreenWidth - s, kBoxY, s, kBoxHeight, kBlack);
    }
    if (in_window(t, 49568, kHeldUntil)) {
        fill(ctx, kBoxX, kBoxY, kBoxWidth, kBoxHeight, kBlack);
    }
}

// Each credit picture shows for 3680 ms; the third is lower because it is shorter.
void draw_credit_pictures(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, 49720, 53400)) {
        blit_whole(ctx, Picture::FirstCredit, 164, 163);
    }
    if (in_window(t, 53400, 57080)) {
        blit_whole(ctx, Picture::SecondCredit, 164, 163);
    }
    if (in_window(t, 57080, kHeldUntil)) {
        blit_whole(ctx, Picture::ThirdCredit, 164, 170);
    }
}

// The lines and the box extend up to the top edge, where the horizontal line thins away.
void draw_frame_collapse(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kHeldUntil, 61888)) {
        const int s = edge_steps(t, kHeldUntil);
        fill(ctx, kLineX, kRuleY - s, kLineWidth, kScreenHeight - kRuleY + s, kWhite);
    }
    if (in_window(t, kHeldUntil, 61840)) {
        fill(ctx, kBoxX, kRuleY - edge_steps(t, kHeldUntil), kBoxWidth, kLineWidth, kWhite);
    }
    if (in_window(t, 61840, 61896)) {
        fill(ctx, kBoxX, 0, kBoxWidth, kLineWidth - edge_steps(t, 61840), kWhite);
    }
    if (in_window(t, kHeldUntil, 61896)) {
        const int s = edge_steps(t, kHeldUntil);
        fill(ctx, kBoxX, kBoxY - s, kBoxWidth, kBoxHeight + s, kBlack);
    }
}
