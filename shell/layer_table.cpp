/*
 * Turns a demo time into a drawn frame through one fixed table of layers. draw_layers walks the
 * rows and calls each one whose window contains the time, so layers with overlapping windows build
 * up the same frame, later rows over earlier ones. draw_layer runs a single row, found through
 * layer_named, under the same window test.
 */
#include "shell/layer_table.h"

#include <stdexcept>
#include <string>

#include "scenes/closing.h"
#include "scenes/credits.h"
#include "scenes/dissolve.h"
#include "scenes/drops.h"
#include "scenes/static_words.h"
#include "scenes/tile_swap.h"

using namespace timeline;

namespace {

// The order is fixed: the word pieces go down before the static turns them grey, the landscape
// redraw goes under the drops, and the frame and the closing sweeps go over them.
constexpr LayerRow kRows[] = {
    {"first word", kFirstWord, draw_first_word_pieces},
    {"second word", kSecondWord, draw_second_word_pieces},
    {"static pass", kStaticPass, draw_static_pass},
    {"title picture", kTitlePicture, draw_title_picture},
    {"block dissolve", kBlockDissolve, draw_block_dissolve},
    {"tile swap", kTileSwap, draw_tile_swap},
    {"landscape redraw", kLandscapeRedraw, draw_landscape_redraw},
    {"drops", kDrops, draw_drops},
    {"frame lines", kFrameLines, draw_frame_lines},
    {"credit pictures", kCreditPictures, draw_credit_pictures},
    {"frame collapse", kFrameCollapse, draw_frame_collapse},
    {"rightward sweep", kRightwardSweep, draw_rightward_sweep},
    {"closing wipe line", kClosingWipeLine, draw_closing_wipe_line},
    {"edge flash", kEdgeFlash, draw_edge_flash},
    {"end slide-in", kEndSlideIn, draw_end_slide_in},
    {"end hold", kEndHold, draw_end_hold},
};

}  // namespace

// constinit rejects an initialiser that would have to run at start-up, so the table is ready
// before any dynamic initialisation.
constinit const std::span<const LayerRow> kLayerTable = kRows;

void draw_layers(std::int32_t demo_time, const DrawContext& ctx) {
    for (const LayerRow& layer : kLayerTable) {
        if (layer.window.contains(demo_time)) {
            layer.draw(demo_time, ctx);
        }
    }
}

// The reference points into the static table, so it stays valid for the whole run.
const LayerRow& layer_named(std::string_view name) {
    for (const LayerRow& layer : kLayerTable) {
        if (layer.name == name) {
            return layer;
        }
    }
    throw std::invalid_argument("no layer named " + std::string(name));
}

// An unknown name throws whatever the time; a known one outside its window returns without
// drawing.
void draw_layer(std::string_view name, std::int32_t demo_time, const DrawContext& ctx) {
    const LayerRow& layer = layer_named(name);
    if (layer.window.contains(demo_time)) {
        layer.draw(demo_time, ctx);
    }
}
