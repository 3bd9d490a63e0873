/*
 * Prepares pictures, block delays and, given a screen, its colours.
 */
#include "shell/demo_stage.h"

#include "scenes/drops.h"

DemoStage::DemoStage(SDL_Surface* screen) : screen_(screen) {
    pictures_.load();
    delays_ = fill_block_delay_table(noise_);
    if (screen_ != nullptr) {
        palette_ = make_palette(screen_->format);
        map_drop_colours(screen_->format, palette_);
    }
}

void DemoStage::release() {
    pictures_.release(screen_);
    // The destructor calls release() again and must not pass the freed screen.
    screen_ = nullptr;
}
