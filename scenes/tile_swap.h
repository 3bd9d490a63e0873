#pragma once

#include <cstdint>

#include "shell/draw_context.h"

// From 30600 to 34400 each block switches from the title picture to the landscape.
void draw_tile_swap(std::int32_t demo_time, const DrawContext& ctx);
