// zentrova-layer-run LAYER TIME REPEATS: draws one layer of the table REPEATS times at one demo
// time, after playing the demo up to it. Made for counting instructions under callgrind, where
// only the layer's own calls are collected.
#include <cstdio>
#include <cstdlib>

#include "bench/bench_scene.h"
#include "shell/layer_table.h"

// The only function callgrind collects: the layer's repeats, not the frames played before them.
[[gnu::noinline]] void measured_repeats(Layer layer, std::int32_t demo_time, const DrawContext& ctx,
                                        int repeats) {
    for (int i = 0; i < repeats; ++i) {
        layer(demo_time, ctx);
    }
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zentrova-layer-run LAYER(1-16) DEMO_TIME REPEATS\n");
        return 2;
    }
    const int layer = std::atoi(argv[1]);
    const int demo_time = std::atoi(argv[2]);
    const int repeats = std::atoi(argv[3]);
    if (layer < 1 || layer > kLayerCount || repeats < 1) {
        std::fprintf(stderr, "zentrova-layer-run: bad layer or repeat count\n");
        return 2;
    }
    BenchScene scene;
    scene.play_up_to(demo_time);
    const DrawContext ctx = scene.context();
    measured_repeats(kLayerTable[layer - 1], demo_time, ctx, repeats);
    return 0;
}
