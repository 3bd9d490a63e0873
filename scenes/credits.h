#pragma once

#include <cstdint>

#include "shell/draw_context.h"

// White lines build a frame around a black box from 45900; the credit pictures show in it from
// 49720; from 60760 the lines and the box extend to the top edge.
void draw_frame_lines(std::int32_t demo_time, const DrawContext& ctx);
void draw_credit_pictures(std::int32_t demo_time, const DrawContext& ctx);
void draw_frame_collapse(std::int32_t demo_time, const DrawContext& ctx);
