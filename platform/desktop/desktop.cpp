// A desktop stands in for the handheld: it has no Start button, so Escape, Return and keypad
// Enter act as Start, and so do the window's close request and the usual stop signals. A game
// controller at joystick 0 works as on the handheld. The screen is drawn sharp and at the
// display's pace, full screen or in a window; the sound comes at a desktop's rate, through the
// sound server or SDL_mixer (music.cpp). There is no menu program to hand over to. It is
// started from any folder, so it looks for its data where an install or a checkout puts it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/data_folder.h"
#include "base/screen_format.h"
#include "platform/desktop/display.h"
#include "platform/desktop/options.h"
#include "platform/desktop/signals.h"
#include "platform/gp2x/gp2x_device.h"
#include "platform/platform.h"
#include "platform/sdl_mixer_music/sdl_mixer_music.h"

namespace platform {

namespace {

DesktopOptions options;

bool is_start_key(SDLKey key) {
    return key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

// A desktop's ways of pressing Start: its Start keys pressed or released, the window's close
// request, and a game controller's button numbered as the handheld's Start.
bool asks_to_end(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return is_start_key(event.key.keysym.sym);
        case SDL_QUIT:
            return true;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            return event.jbutton.button == gp2x::kDevice.end_button;
        default:
            return false;
    }
}

// sdl12-compat's own settings, read when the video mode is set. Nearest-neighbour scaling keeps
// the pixels and the dither sharp at any size (its default is bilinear); waiting for the
// display's refresh keeps the loop from burning a core on frames nobody sees. The demo's timing
// comes from its clock either way. A user's own setting wins.
void choose_display_settings() {
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", 0);
    if (options.window) {
        setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(options.window_scale).c_str(), 1);
    }
}

// Without an X or Wayland display SDL falls back to a video driver that shows nothing, and the
// demo would play to no one. Returns that driver's name, unless the user chose it.
std::optional<std::string> unasked_blind_driver() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        return std::nullopt;
    }
    char name[32] = "";
    if (SDL_VideoDriverName(name, sizeof name) == nullptr) {
        return std::nullopt;
    }
    const std::string driver = name;
    if (driver != "offscreen" && driver != "dummy") {
        return std::nullopt;
    }
    return driver;
}

}  // namespace

std::optional<int> prepare_process(int argc, char** argv) {
    if (const auto status = read_desktop_options(argc, argv, options)) {
        return status;
    }
    // Without any data folder the demo would play 70 seconds of black silence.
    if (!find_data_folder("zentrova")) {
        return 1;
    }
    choose_display_settings();
    catch_stop_signals();
    return std::nullopt;
}

SDL_Surface* open_screen() {
    if (const auto driver = unasked_blind_driver()) {
        SDL_SetError("%s", no_display_reason(driver->c_str()));
        return nullptr;
    }
    end_at_once_when_display_closes();
    SDL_WM_SetCaption("Zentrova", "Zentrova");
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel,
                                           options.window ? 0 : SDL_FULLSCREEN);
    if (screen != nullptr && !options.window) {
        fill_screen_without_window_manager();
    }
    return screen;
}

void show_frame(SDL_Surface* screen) {
    SDL_Flip(screen);
}

bool viewer_asked_to_end() {
    bool asked = take_stop_signal();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        asked = asked || asks_to_end(event);
    }
    return asked;
}

void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish) {
    while (frame()) {
    }
    finish();
}

// The desktop's format; the handheld's where a sound card cannot give that.
std::span<const AudioFormat> audio_formats() {
    static constexpr AudioFormat kFormats[] = {kDesktopAudio, gp2x::kAudio};
    return kFormats;
}

// Where SDL_mixer plays the music, the output's delay cannot be asked: the sound server is taken
// to hold about one buffer ahead of what it plays (SDL asks it for a target length of one
// buffer). Through the sound server itself, the server says how long it is
// (sound_server_music.cpp).
std::optional<int> sound_output_delay_ms(const AudioFormat& opened) {
    return opened.buffer_ms();
}

// A desktop has no menu program: the process simply ends.
void hand_off() {}

}  // namespace platform
