#include "tools/capture/headless_demo.h"

#include <stdexcept>

#include "shell/draw_context.h"
#include "shell/layer_table.h"

namespace {

SDL_Surface* make_screen() {
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 16,
                                               0xF800, 0x07E0, 0x001F, 0);
    if (screen == nullptr) {
        throw std::runtime_error(std::string("cannot create the screen: ") + SDL_GetError());
    }
    SDL_FillRect(screen, nullptr, kBlack);
    return screen;
}

}  // namespace

HeadlessDemo::HeadlessDemo() : screen_(make_screen()) {
    pictures_.load();
    delays_ = fill_block_delay_table();
    palette_ = make_palette(screen_->format);
}

HeadlessDemo::~HeadlessDemo() {
    pictures_.release(screen_);
}

void HeadlessDemo::render(std::int32_t demo_time) {
    const DrawContext ctx{screen_, static_cast<std::uint16_t*>(screen_->pixels), pictures_, delays_,
                          palette_};
    draw_layers(demo_time, ctx);
}

const std::uint16_t* HeadlessDemo::pixels() const {
    return static_cast<const std::uint16_t*>(screen_->pixels);
}
