#pragma once

#include <cstdint>

#include "base/draw_context.h"

// The title picture, dissolved in from static block by block, then held.
void draw_title_picture(std::int32_t demo_time, const DrawContext& ctx);
void draw_block_dissolve(std::int32_t demo_time, const DrawContext& ctx);
