// Every layer at its busiest demo time, whole frames at the busiest moment of each scene, and
// the two floors they are measured against.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/noise_generator.h"
#include "bench/bench_stage.h"
#include "shell/layer_table.h"

namespace {

std::array<std::uint16_t, kScreenWidth * kScreenHeight> frame_buffer;

// What the static pass cannot go below: one rand() per pixel, stored.
void rand_floor(benchmark::State& state) {
    for (auto _ : state) {
        for (std::uint16_t& pixel : frame_buffer) {
            pixel = static_cast<std::uint16_t>(std::rand());
        }
        benchmark::DoNotOptimize(frame_buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(rand_floor)->Name("floor/rand 76800");

// The same numbers from the demo's own generator, a row's worth at a time as the layers take
// them: what the noise layers cannot go below now.
void noise_floor(benchmark::State& state) {
    NoiseGenerator noise;
    for (auto _ : state) {
        for (int y = 0; y < kScreenHeight; ++y) {
            NoiseGenerator::Run run(noise, kScreenWidth);
            std::uint16_t* row = frame_buffer.data() + y * kScreenWidth;
            for (int x = 0; x < kScreenWidth; ++x) {
                row[x] = static_cast<std::uint16_t>(run.next());
            }
        }
        benchmark::DoNotOptimize(frame_buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(noise_floor)->Name("floor/noise generator 76800");

// What showing a frame cannot go below: one 320x240 16-bit copy.
void copy_floor(benchmark::State& state) {
    static std::array<std::uint16_t, kScreenWidth * kScreenHeight> target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame_buffer.data());
        std::memcpy(target.data(), frame_buffer.data(), sizeof target);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copy_floor)->Name("floor/frame copy");

struct LayerCase {
    const char* name;
    std::vector<const char*> layers;  // by their names in the layer table
    std::int32_t demo_time;
};

// Each layer where it does the most work, on the screen the demo would hold there.
const LayerCase kLayerCases[] = {
    {"static pass", {"static pass"}, 9000},
    {"word pieces", {"first word"}, 10600},
    {"title picture", {"title picture"}, 16000},
    {"dissolve, all blocks unfinished", {"block dissolve"}, 15000},
    {"dissolve, middle", {"block dissolve"}, 18440},
    {"tile swap", {"tile swap"}, 32000},
    {"landscape redraw", {"landscape redraw"}, 62000},
    {"drops", {"drops"}, 40000},
    {"frame lines and box", {"frame lines"}, 50000},
    {"credit picture", {"credit pictures"}, 50000},
    {"frame collapse", {"frame collapse"}, 61000},
    {"rightward sweep", {"rightward sweep"}, 62500},
    {"wipe line and slide-in", {"closing wipe line", "end slide-in"}, 64500},
    {"edge flash", {"edge flash", "end slide-in"}, 65800},
    {"end picture hold", {"end hold"}, 68000},
};

// The busiest moment of each scene, for whole frames.
const std::pair<const char*, std::int32_t> kFrameCases[] = {
    {"static and words", 10600}, {"dissolve start", 15000}, {"dissolve middle", 18440},
    {"tile swap", 32000},        {"drops", 40000},          {"credits", 50000},
    {"collapse", 61000},         {"sweep", 62500},          {"slide-in", 64500},
    {"end picture", 68000},
};

void register_layers() {
    for (const LayerCase& c : kLayerCases) {
        benchmark::RegisterBenchmark((std::string("layer/") + c.name).c_str(),
                                     [c](benchmark::State& state) {
                                         BenchStage stage;
                                         stage.play_up_to(c.demo_time);
                                         const DrawContext ctx = stage.context();
                                         for (auto _ : state) {
                                             for (const char* layer : c.layers) {
                                                 draw_layer(layer, c.demo_time, ctx);
                                             }
                                             benchmark::ClobberMemory();
                                         }
                                     });
    }
}

void register_frames() {
    for (const bool flip : {false, true}) {
        for (const auto& [name, demo_time] : kFrameCases) {
            const std::string title = std::string(flip ? "frame+flip/" : "frame/") + name;
            benchmark::RegisterBenchmark(title.c_str(),
                                         [flip, t = demo_time](benchmark::State& state) {
                                             BenchStage stage(flip);
                                             stage.play_up_to(t);
                                             const DrawContext ctx = stage.context();
                                             for (auto _ : state) {
                                                 draw_layers(t, ctx);
                                                 if (flip) {
                                                     SDL_Flip(stage.screen());
                                                 }
                                                 benchmark::ClobberMemory();
                                             }
                                         });
        }
    }
}

}  // namespace

void register_layer_fixturemarks() {
    register_layers();
    register_frames();
}
