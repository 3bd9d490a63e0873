#include "scenes/closing.h"

namespace {

constexpr std::int32_t kClosingStart = 61840;
constexpr std::int32_t kSweepStart = 61888;
constexpr std::int32_t kWipeStart = 63272;
constexpr std::int32_t kFlashStart = 65766;
constexpr std::int32_t kHoldStart = 65832;
constexpr std::int32_t kDemoEndTime = 70000;
constexpr int kLineWidth = 7;

}  // namespace

// A fresh landscape under the drops clears the streaks they painted.
void draw_landscape_redraw(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kClosingStart, kHoldStart)) {
        blit_whole(ctx, Picture::Landscape, 0, 0);
    }
}

// The frame's line sweeps to the right edge; the black area in front of it shrinks.
void draw_rightward_sweep(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kSweepStart, kWipeStart)) {
        const int s = edge_steps(t, kSweepStart);
        fill(ctx, 140 + s, 0, kLineWidth, kScreenHeight, kWhite);
        fill(ctx, 147 + s, 0, 173 - s, kScreenHeight, kBlack);
    }
}

// A line enters at the right edge and sweeps to the left edge, pulling the end picture in.
void draw_closing_wipe_line(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kWipeStart, kFlashStart)) {
        fill(ctx, 313 - edge_steps(t, kWipeStart), 0, kLineWidth, kScreenHeight, kWhite);
    }
}

// White behind the end picture's last steps, so a strip flashes at the left edge.
void draw_edge_flash(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kFlashStart, kHoldStart)) {
        fill(ctx, 0, 0, kScreenWidth, kScreenHeight, kWhite);
    }
}

void draw_end_slide_in(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kWipeStart, kHoldStart)) {
        blit_whole(ctx, Picture::End, kScreenWidth - edge_steps(t, kWipeStart), 0);
    }
}

void draw_end_hold(std::int32_t t, const DrawContext& ctx) {
    if (in_window(t, kHoldStart, kDemoEndTime)) {
        blit_whole(ctx, Picture::End, 0, 0);
    }
}
