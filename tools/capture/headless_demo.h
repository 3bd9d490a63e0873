#pragma once

#include <SDL.h>

#include <cstdint>

#include "base/block_table.h"
#include "shell/demo_stage.h"

// The demo without a window or sound: the demo's own start-up and layer table drawing on one
// persistent 320x240 RGB565 screen that starts black, at demo times the caller chooses.
class HeadlessDemo {
  public:
    HeadlessDemo();
    HeadlessDemo(const HeadlessDemo&) = delete;
    HeadlessDemo& operator=(const HeadlessDemo&) = delete;

    // Draws one frame: every layer, in order, at this demo time.
    void render(std::int32_t demo_time);

    const std::uint16_t* pixels() const;
    const BlockDelayTable& delays() const { return stage_.delays(); }

  private:
    DemoStage stage_;
};
