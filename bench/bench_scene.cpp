/*
 * Sets up a 16-bit screen, either SDL's display or a surface in memory, with the pictures, delay
 * table and palette that layers draw from, then replays frames onto it. The screen comes first
 * because the palette is built from its pixel format.
 */
#include "bench/bench_scene.h"

#include <cstdlib>

#include "shell/layer_table.h"

BenchScene::BenchScene(bool with_display) : with_display_(with_display) {
    if (with_display_) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        screen_ = SDL_SetVideoMode(kScreenWidth, kScreenHeight, 16, SDL_FULLSCREEN);
    } else {
        screen_ = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 16, 0xF800,
                                       0x07E0, 0x001F, 0);
    }
    if (screen_ == nullptr) {
        std::abort();
    }
    pictures_.load();
    delays_ = fill_block_delay_table();
    palette_ = make_palette(screen_->format);
}

BenchScene::~BenchScene() {
    // SDL owns the display surface and SDL_Quit frees it, so null is passed in its place.
    pictures_.release(with_display_ ? nullptr : screen_);
    if (with_display_) {
        SDL_Quit();
    }
}

DrawContext BenchScene::context() const {
    return {screen_, static_cast<std::uint16_t*>(screen_->pixels), pictures_, delays_, palette_};
}

void BenchScene::play_up_to(std::int32_t demo_time, int fps) {
    const DrawContext ctx = context();
    for (std::int32_t t = 400; t < demo_time; t += 1000 / fps) {
        draw_layers(t, ctx);
    }
    draw_layers(demo_time, ctx);
}
