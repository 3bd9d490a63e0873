#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/draw_context.h"
#include "base/timeline.h"

// A layer draws on the screen; it keeps no state. The table calls it only inside its window.
using LayerDraw = void (*)(std::int32_t demo_time, const DrawContext& ctx);

struct LayerRow {
    std::string_view name;
    Window window;
    LayerDraw draw;
};

// The whole demo, one row a layer, in drawing order.
extern const std::span<const LayerRow> kLayerTable;

// Calls every layer whose window contains the demo time, in table order.
void draw_layers(std::int32_t demo_time, const DrawContext& ctx);

// The row of the layer with this name; the name must be in the table.
const LayerRow& layer_named(std::string_view name);

// Calls one layer, by name, as the table would: only inside its window.
void draw_layer(std::string_view name, std::int32_t demo_time, const DrawContext& ctx);
