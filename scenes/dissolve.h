#pragma once

#include <cstdint>

#include "shell/draw_context.h"

// The title picture from 15000 to 30000, dissolved in from static block by block until 24400.
void draw_title_picture(std::int32_t demo_time, const DrawContext& ctx);
void draw_block_dissolve(std::int32_t demo_time, const DrawContext& ctx);
