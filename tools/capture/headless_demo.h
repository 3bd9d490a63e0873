#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "shell/block_table.h"
#include "shell/colours.h"
#include "shell/pictures.h"

// The demo without a window or sound: the same pictures, block table and layer table drawing on
// one persistent 320x240 RGB565 screen that starts black, at demo times the caller chooses.
class HeadlessDemo {
  public:
    // Loads the pictures and fills the block table, taking the process's first 300 draws of
    // rand(), exactly as the demo's start-up does.
    HeadlessDemo();
    ~HeadlessDemo();
    HeadlessDemo(const HeadlessDemo&) = delete;
    HeadlessDemo& operator=(const HeadlessDemo&) = delete;

    // Draws one frame: every layer, in order, at this demo time.
    void render(std::int32_t demo_time);

    const std::uint16_t* pixels() const;
    const BlockDelayTable& delays() const { return delays_; }

  private:
    SDL_Surface* screen_;
    PictureSet pictures_;
    BlockDelayTable delays_;
    Palette palette_;
};
