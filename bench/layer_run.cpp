// zentrova-layer-run "LAYER NAME" TIME REPEATS: draws one layer of the table REPEATS times at one
// demo time, after playing the demo up to it. Made for counting instructions under callgrind, where
// only the layer's own calls are collected.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_stage.h"
#include "shell/layer_table.h"

// The only function callgrind collects: the layer's repeats, not the frames played before them.
[[gnu::noinline]] void measured_repeats(LayerDraw layer, std::int32_t demo_time,
                                        const DrawContext& ctx, int repeats) {
    for (int i = 0; i < repeats; ++i) {
        layer(demo_time, ctx);
    }
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zentrova-layer-run 'LAYER NAME' DEMO_TIME REPEATS\n");
        return 2;
    }
    const std::string_view name = argv[1];
    const int demo_time = std::atoi(argv[2]);
    const int repeats = std::atoi(argv[3]);
    const auto named = std::find_if(kLayerTable.begin(), kLayerTable.end(),
                                    [name](const LayerRow& row) { return row.name == name; });
    if (named == kLayerTable.end() || !named->window.contains(demo_time) || repeats < 1) {
        std::fprintf(stderr, "zentrova-layer-run: no such layer at that time, or no repeats\n");
        return 2;
    }
    BenchStage stage;
    stage.play_up_to(demo_time);
    const DrawContext ctx = stage.context();
    measured_repeats(named->draw, demo_time, ctx, repeats);
    return 0;
}
