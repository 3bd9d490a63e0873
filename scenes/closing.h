#pragma once

#include <cstdint>

#include "base/draw_context.h"

// The closing scene: a fresh landscape, the sweeps that clear the frame and pull in the end
// picture, the flash, and the end picture held to the end.
void draw_landscape_redraw(std::int32_t demo_time, const DrawContext& ctx);
void draw_rightward_sweep(std::int32_t demo_time, const DrawContext& ctx);
void draw_closing_wipe_line(std::int32_t demo_time, const DrawContext& ctx);
void draw_edge_flash(std::int32_t demo_time, const DrawContext& ctx);
void draw_end_slide_in(std::int32_t demo_time, const DrawContext& ctx);
void draw_end_hold(std::int32_t demo_time, const DrawContext& ctx);
