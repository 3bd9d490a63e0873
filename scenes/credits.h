#pragma once

#include <cstdint>

#include "base/draw_context.h"

// The frame's vertical line covers columns 140 to 146; the box and the horizontal line start
// at the next column and reach the right edge. The closing sweeps start from these places, and
// their lines are as wide as the frame's.
inline constexpr int kFrameLineX = 140;
inline constexpr int kFrameLineWidth = 7;
inline constexpr int kFrameBoxX = kFrameLineX + kFrameLineWidth;
inline constexpr int kFrameBoxWidth = kScreenWidth - kFrameBoxX;

// White lines build a frame around a black box; the credit pictures show in it in turn; then
// the lines and the box extend to the top edge.
void draw_frame_lines(std::int32_t demo_time, const DrawContext& ctx);
void draw_credit_pictures(std::int32_t demo_time, const DrawContext& ctx);
void draw_frame_collapse(std::int32_t demo_time, const DrawContext& ctx);
