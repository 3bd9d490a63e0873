// Zentrova: start-up, the frame loop and shutdown, top to bottom.
#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "base/demo_clock.h"
#include "base/sound_clock.h"
#include "base/timeline.h"
#include "platform/platform.h"
#include "shell/demo_stage.h"
#include "shell/layer_table.h"

int main(int argc, char** argv) {
    if (const auto status = platform::prepare_process(argc, argv)) {
        return *status;
    }
    // SDL's audio is started by the platform's music where it plays through it.
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_Surface* screen = platform::open_screen();
    if (screen == nullptr) {
        std::fprintf(stderr, "zentrova: cannot set the %dx%d %d-bit video mode: %s\n", kScreenWidth,
                     kScreenHeight, kScreenBitsPerPixel, SDL_GetError());
    } else {
        // The handheld's mode starts black; the desktop SDL leaves the buffer uninitialised,
        // and the static pass reads every pixel back.
        SDL_FillRect(screen, nullptr, kBlack);
    }
    SDL_JoystickOpen(0);
    SDL_ShowCursor(SDL_DISABLE);

    static DemoStage stage(screen);
    static const MusicOutput& music = platform::start_music();
    // The demo time follows the sound as it is heard where the platform can tell, and the wall
    // clock from here otherwise: before the music is heard, and while a desktop still sets up
    // its sound.
    static SoundClock clock(clock_base_at(SDL_GetTicks()));

    // Both tests come after the flip, so the frame in which the viewer asks to end is shown in
    // full.
    const auto frame = [] {
        const bool quit = platform::viewer_asked_to_end();
        const std::int32_t now = clock.frame_time(SDL_GetTicks(), music.heard());
        if (const auto skip = clock.catch_up()) {
            music.catch_up(*skip);
        }
        draw_layers(now, stage.context());
        platform::show_frame(stage.screen());
        return now < timeline::kDemoEnd && !quit;
    };
    const auto shut_down = [] {
        music.stop();
        stage.release();
        music.close();
        platform::hand_off();
    };
    if (screen != nullptr) {
        platform::run_frames(frame, shut_down);
    } else {
        shut_down();
    }
    return screen == nullptr ? 1 : 0;
}
