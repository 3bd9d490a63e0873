#include "scenes/closing.h"

#include "scenes/credits.h"

using namespace timeline;

// A fresh landscape under the drops clears the streaks they painted.
void draw_landscape_redraw(std::int32_t, const DrawContext& ctx) {
    blit_whole(ctx, Picture::Landscape, 0, 0);
}

// The frame's line sweeps from its place to the right edge; the black area in front of it
// shrinks.
void draw_rightward_sweep(std::int32_t t, const DrawContext& ctx) {
    const int s = edge_steps(t, kRightwardSweep.start);
    fill(ctx, kFrameLineX + s, 0, kFrameLineWidth, kScreenHeight, kWhite);
    fill(ctx, kFrameBoxX + s, 0, kFrameBoxWidth - s, kScreenHeight, kBlack);
}

// A line enters at the right edge and sweeps to the left edge, pulling the end picture in.
void draw_closing_wipe_line(std::int32_t t, const DrawContext& ctx) {
    fill(ctx, kScreenWidth - kFrameLineWidth - edge_steps(t, kClosingWipeLine.start), 0,
         kFrameLineWidth, kScreenHeight, kWhite);
}

// White behind the end picture's last steps, so a strip flashes at the left edge.
void draw_edge_flash(std::int32_t, const DrawContext& ctx) {
    fill(ctx, 0, 0, kScreenWidth, kScreenHeight, kWhite);
}

void draw_end_slide_in(std::int32_t t, const DrawContext& ctx) {
    blit_whole(ctx, Picture::End, kScreenWidth - edge_steps(t, kEndSlideIn.start), 0);
}

void draw_end_hold(std::int32_t, const DrawContext& ctx) {
    blit_whole(ctx, Picture::End, 0, 0);
}
