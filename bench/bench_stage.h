#pragma once

#include <SDL.h>

#include <cstdint>

#include "base/draw_context.h"
#include "shell/demo_stage.h"

// The demo's own start-up and a screen to draw on, for measuring layers outside the demo's loop.
// Run from the project root so the pictures load.
class BenchStage {
  public:
    // With a display surface from SDL's dummy video driver when `with_display` is set, so that
    // SDL_Flip can be measured; otherwise a plain RGB565 surface.
    explicit BenchStage(bool with_display = false);
    ~BenchStage();
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    DrawContext context() { return stage_.context(); }
    SDL_Surface* screen() const { return stage_.screen(); }
    // Draws every frame at `fps` from the start up to `demo_time`, so the screen holds what the
    // demo would show there.
    void play_up_to(std::int32_t demo_time, int fps = 30);

  private:
    bool with_display_;
    DemoStage stage_;
};
