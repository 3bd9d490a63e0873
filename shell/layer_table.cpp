#include "shell/layer_table.h"

#include "scenes/closing.h"
#include "scenes/credits.h"
#include "scenes/dissolve.h"
#include "scenes/drops.h"
#include "scenes/static_words.h"
#include "scenes/tile_swap.h"

// The order is fixed: the word pieces go down before the static turns them grey, the landscape
// redraw goes under the drops, and the frame and the closing sweeps go over them.
const std::array<Layer, kLayerCount> kLayerTable = {
    draw_first_word_pieces,   // 1: 7192 to 11000
    draw_second_word_pieces,  // 2: 11000 to 15000
    draw_static_pass,         // 3: 3840 to 15000
    draw_title_picture,       // 4: 15000 to 30000
    draw_block_dissolve,      // 5: 15000 to 24400
    draw_tile_swap,           // 6: 30600 to 34400
    draw_landscape_redraw,    // 7: 61840 to 65832
    draw_drops,               // 8: 34400 to 65832
    draw_frame_lines,         // 9: 45900 to 60760
    draw_credit_pictures,     // 10: 49720 to 60760
    draw_frame_collapse,      // 11: 60760 to 61896
    draw_rightward_sweep,     // 12: 61888 to 63272
    draw_closing_wipe_line,   // 13: 63272 to 65766
    draw_edge_flash,          // 14: 65766 to 65832
    draw_end_slide_in,        // 15: 63272 to 65832
    draw_end_hold,            // 16: 65832 to 70000
};

void draw_layers(std::int32_t demo_time, const DrawContext& ctx) {
    for (Layer layer : kLayerTable) {
        layer(demo_time, ctx);
    }
}
