#pragma once

#include <SDL.h>

#include "base/block_table.h"
#include "base/colours.h"
#include "base/draw_context.h"
#include "base/pictures.h"

// The demo's start-up, in its fixed order: the pictures from the data folder (data_folder(),
// which the platform's start-up may have chosen), then the block delay table, which takes the
// noise generator's first numbers, then the greys mapped for the screen. The stage owns the
// generator, and nothing else draws from it. The demo, the capture tool, the benchmark and the
// tests all start this way, so they all draw the same frames.
class DemoStage {
  public:
    // The screen may be null when no video mode could be set: the pictures and the table are
    // still made, as on a screen, but there is nothing to draw on.
    explicit DemoStage(SDL_Surface* screen);
    ~DemoStage() { release(); }
    DemoStage(const DemoStage&) = delete;
    DemoStage& operator=(const DemoStage&) = delete;

    // What the layers draw with; only while there is a screen.
    DrawContext context() { return {screen_, pictures_, delays_, palette_, noise_}; }

    SDL_Surface* screen() const { return screen_; }
    const BlockDelayTable& delays() const { return delays_; }

    // For tests that need blocks in a chosen order rather than the generator's.
    void override_delays(const BlockDelayTable& delays) { delays_ = delays; }
    // For tests that restart the noise from a seed of their own.
    NoiseGenerator& noise() { return noise_; }

    // Frees the pictures in load order, then the screen (SDL ignores the free of the display).
    void release();

  private:
    SDL_Surface* screen_;
    PictureSet pictures_;
    NoiseGenerator noise_;
    BlockDelayTable delays_;
    Palette palette_;
};
