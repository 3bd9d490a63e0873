// A PortMaster handheld: PortMaster's launcher (Zentrova.sh) starts the demo in the port's
// folder, where data/ is, with gptokeyb turning the buttons into the keys the demo takes, and
// returns to the firmware's menu when it ends, so there is no menu to hand over to. The screen is
// the SDL subset's 5-6-5 surface, shown through the device's SDL 2 (sdl2_screen.cpp) at the
// largest whole scale, and the module plays through its SDL 2 too (music.cpp). SDL 2 turns the
// stop signals into a quit request, which ends the demo as Start does.
#include <cstdint>
#include <string>

#include "base/screen_format.h"
#include "platform/platform.h"
#include "platform/portmaster/music.h"
#include "platform/portmaster/sdl2_screen.h"

namespace platform {

// The launcher passes no command line.
std::optional<int> prepare_process(int, char**) {
    return std::nullopt;
}

SDL_Surface* open_screen() {
    std::string reason;
    if (!portmaster::open_screen(kScreenWidth, kScreenHeight, reason)) {
        SDL_SetError(reason.c_str());
        return nullptr;
    }
    return SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, SDL_FULLSCREEN);
}

void show_frame(SDL_Surface* screen) {
    portmaster::show_picture(static_cast<const std::uint16_t*>(screen->pixels), screen->pitch);
}

bool viewer_asked_to_end() {
    return portmaster::take_end_request();
}

void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish) {
    while (frame()) {
    }
    finish();
}

const MusicOutput& start_music() {
    return started(kPortmasterMusic);
}

// The launcher returns to the firmware's menu itself (pm_finish).
void hand_off() {}

}  // namespace platform

// The subset's clock is SDL 2's.
Uint32 SDL_GetTicks() {
    return portmaster::ticks();
}

// The controllers are SDL 2's, read with the keys (sdl2_screen.cpp).
SDL_Joystick* SDL_JoystickOpen(int) {
    return nullptr;
}
