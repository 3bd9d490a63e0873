// Zentrova: start-up, the frame loop and shutdown, top to bottom.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "platform/desktop_buttons.h"
#include "shell/block_table.h"
#include "shell/colours.h"
#include "shell/demo_clock.h"
#include "shell/layer_table.h"
#include "shell/music.h"
#include "shell/pictures.h"
#include "shell/quit_rule.h"

namespace {

constexpr const char* kMenuDirectory = "/usr/gp2x";
constexpr const char* kMenuProgram = "/usr/gp2x/gp2xmenu";

// Draws frames as fast as the machine allows until the demo time reaches its end or Start is
// pressed. Both tests come after the flip, so the frame in which Start arrives is shown in full.
void run_frames(SDL_Surface* screen, const DrawContext& shared, Uint32 clock_base) {
    SDL_Event event;
    bool quit = false;
    std::int32_t now = 0;
    do {
        DrawContext ctx = shared;
        ctx.pixels = static_cast<std::uint16_t*>(screen->pixels);
        while (platform::poll_event(&event)) {
            if (ends_demo(event)) {
                quit = true;
            }
        }
        now = demo_time(SDL_GetTicks(), clock_base);
        draw_layers(now, ctx);
        SDL_Flip(screen);
    } while (now < kDemoEnd && !quit);
}

// The process becomes the handheld's menu program; on a desktop there is none and this returns.
void hand_off_to_menu() {
    // Without the menu's directory the exec fails as well, so only the exec's outcome matters.
    [[maybe_unused]] const int changed = chdir(kMenuDirectory);
    execl(kMenuProgram, kMenuProgram, static_cast<char*>(nullptr));
}

}  // namespace

int main() {
    platform::install_signal_stand_in();
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, 16, SDL_FULLSCREEN);
    if (screen == nullptr) {
        std::fprintf(stderr, "zentrova: cannot set the 320x240 16-bit video mode: %s\n",
                     SDL_GetError());
    } else {
        // The handheld's mode starts black; the desktop SDL leaves the buffer uninitialised,
        // and the static pass reads every pixel back.
        SDL_FillRect(screen, nullptr, kBlack);
    }
    SDL_JoystickOpen(0);
    SDL_ShowCursor(SDL_DISABLE);

    PictureSet pictures;
    pictures.load();
    const BlockDelayTable delays = fill_block_delay_table();

    Music music;
    music.start();
    const Uint32 clock_base = clock_base_at(SDL_GetTicks());

    if (screen != nullptr) {
        const Palette palette = make_palette(screen->format);
        run_frames(screen, DrawContext{screen, nullptr, pictures, delays, palette}, clock_base);
    }

    music.stop();
    pictures.release(screen);
    music.close();
    hand_off_to_menu();
    return screen == nullptr ? 1 : 0;
}
