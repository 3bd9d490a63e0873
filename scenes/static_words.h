#pragma once

#include <cstdint>

#include "base/draw_context.h"

// Grey static in which the two word strips form piece by piece.
void draw_first_word_pieces(std::int32_t demo_time, const DrawContext& ctx);
void draw_second_word_pieces(std::int32_t demo_time, const DrawContext& ctx);
void draw_static_pass(std::int32_t demo_time, const DrawContext& ctx);
