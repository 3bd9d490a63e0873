#pragma once

#include <array>
#include <cstdint>

#include "shell/draw_context.h"

// A layer draws on the screen if its window contains the demo time; it keeps no state.
using Layer = void (*)(std::int32_t demo_time, const DrawContext& ctx);

inline constexpr int kLayerCount = 16;
extern const std::array<Layer, kLayerCount> kLayerTable;

// The demo ends with the first frame whose demo time reaches this.
inline constexpr std::int32_t kDemoEnd = 70000;

// Calls every layer once, in table order.
void draw_layers(std::int32_t demo_time, const DrawContext& ctx);
