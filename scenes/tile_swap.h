#pragma once

#include <cstdint>

#include "base/draw_context.h"

// Each block switches from the title picture to the landscape at its own moment.
void draw_tile_swap(std::int32_t demo_time, const DrawContext& ctx);
