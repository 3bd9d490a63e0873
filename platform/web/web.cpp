// A web page: the frames run as callbacks of the browser's animation loop, the screen is our own
// 5-6-5 surface copied to the page's canvas once a frame, and the page's Escape, Enter and clicks
// on the demo act as Start. There is no menu program: the page shows the end itself.
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "base/screen_format.h"
#include "platform/platform.h"
#include "platform/web/page_bridge.h"

namespace platform {

namespace {

std::function<bool()> frame_step;
std::function<void()> finish_step;

// The canvas's pixels, 8-bit RGBA, each channel widened by bit replication like the capture's.
std::array<std::uint8_t, kScreenPixels * 4> canvas_pixels;

// The canvas takes the screen's size as soon as the demo is loaded, before the start prompt.
__attribute__((constructor)) void size_canvas_at_load() {
    page_size_canvas(kScreenWidth, kScreenHeight);
}

void step() {
    if (!frame_step()) {
        emscripten_cancel_main_loop();
        finish_step();
    }
}

}  // namespace

// The page passes no command line.
std::optional<int> prepare_process(int, char**) {
    return std::nullopt;
}

SDL_Surface* open_screen() {
    return SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, SDL_FULLSCREEN);
}

void show_frame(SDL_Surface* screen) {
    const int count = screen->w * screen->h;
    if (count > static_cast<int>(canvas_pixels.size() / 4)) {
        return;
    }
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch);
        std::uint8_t* out = canvas_pixels.data() + 4 * y * screen->w;
        for (int x = 0; x < screen->w; ++x, out += 4) {
            const Rgb8 c = widen_rgb565(row[x]);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = 255;
        }
    }
    page_show_frame(canvas_pixels.data(), screen->w, screen->h);
}

// The page's Escape, Enter and clicks on the demo, counted by the page's script; SDL's queue has
// nothing of the page's to drain.
bool viewer_asked_to_end() {
    return page_take_start_presses() > 0;
}

// Frames are the browser's animation callbacks; this returns before the first one runs.
void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish) {
    frame_step = frame;
    finish_step = finish;
    emscripten_set_main_loop(step, 0, 0);
}

void hand_off() {
    page_demo_ended();
}

}  // namespace platform
