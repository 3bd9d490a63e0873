/*
 * Draws the demo's layers into a black software surface made once and handed to the stage. render
 * does not clear it first, and pixels points into that same surface, so a caller must copy a frame
 * to keep it past the next render.
 */
#include "tools/capture/headless_demo.h"

#include <stdexcept>
#include <string>

#include "base/draw_context.h"
#include "base/screen_surface.h"
#include "shell/layer_table.h"

namespace {

SDL_Surface* make_screen() {
    SDL_Surface* screen = make_screen_surface(kScreenWidth, kScreenHeight);
    if (screen == nullptr) {
        throw std::runtime_error(std::string("cannot create the screen: ") + SDL_GetError());
    }
    SDL_FillRect(screen, nullptr, kBlack);
    return screen;
}

}  // namespace

HeadlessDemo::HeadlessDemo() : stage_(make_screen()) {}

void HeadlessDemo::render(std::int32_t demo_time) {
    draw_layers(demo_time, stage_.context());
}

// A software surface needs no lock: its pixels stay where they are.
const std::uint16_t* HeadlessDemo::pixels() const {
    return static_cast<const std::uint16_t*>(stage_.screen()->pixels);
}
