/*
 * Obtains a screen, hands it to the stage that supplies the draw context, and replays frames up to
 * a chosen time.
 */
#include "bench/bench_stage.h"

#include <cstdlib>

#include "base/screen_surface.h"
#include "shell/layer_table.h"

namespace {

SDL_Surface* make_screen(bool with_display) {
    SDL_Surface* screen = nullptr;
    if (with_display) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, SDL_FULLSCREEN);
    } else {
        screen = make_screen_surface(kScreenWidth, kScreenHeight);
    }
    if (screen == nullptr) {
        std::abort();
    }
    return screen;
}

}  // namespace

BenchStage::BenchStage(bool with_display)
    : with_display_(with_display), stage_(make_screen(with_display)) {}

BenchStage::~BenchStage() {
    // Released by hand because stage_'s own destructor runs only after this body, and so after
    // SDL_Quit.
    stage_.release();
    if (with_display_) {
        SDL_Quit();
    }
}

void BenchStage::play_up_to(std::int32_t demo_time, int fps) {
    const DrawContext ctx = context();
    // At 30 fps the step is 33 ms; fps must be 1 to 1000, or the step is no longer positive.
    for (std::int32_t t = timeline::kMusicStart; t < demo_time; t += 1000 / fps) {
        draw_layers(t, ctx);
    }
    draw_layers(demo_time, ctx);
}
