// A desktop stands in for the handheld: it has no Start button, so Escape, Return and keypad
// Enter act as Start, and so does the window's close request. A game controller at joystick 0
// works as on the handheld. There is no menu program to hand over to.
#include <csignal>

#include "platform/platform.h"

namespace platform {

namespace {

// A handler rather than SIG_IGN: an ignored signal would stay ignored in any program exec'd
// later, a caught one returns to its default there.
void drop_signal(int) {}

SDL_Event start_button_event(Uint8 type) {
    SDL_Event event{};
    event.jbutton.type = type;
    event.jbutton.which = 0;
    event.jbutton.button = kStartButton;
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

bool is_start_key(SDLKey key) {
    return key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

// Rewrites a desktop event into what the handheld would deliver; other events pass unchanged.
void translate_desktop_event(SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (is_start_key(event.key.keysym.sym)) {
                event = start_button_event(event.type == SDL_KEYDOWN ? SDL_JOYBUTTONDOWN
                                                                     : SDL_JOYBUTTONUP);
            }
            break;
        case SDL_QUIT:
            event = start_button_event(SDL_JOYBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace

const Uint8 kStartButton = 8;

std::optional<int> prepare_process(int, char**) {
    // On the handheld an interrupt or termination signal only posts SDL's quit event, which the
    // demo ignores. Here such signals are caught and dropped the same way (SDL installs its own
    // handlers only where a signal still has the default one), so every quit event that still
    // arrives is the window's close request.
    std::signal(SIGINT, drop_signal);
    std::signal(SIGTERM, drop_signal);
    return std::nullopt;
}

SDL_Surface* open_screen() {
    return SDL_SetVideoMode(320, 240, 16, SDL_FULLSCREEN);
}

void show_frame(SDL_Surface* screen) {
    SDL_Flip(screen);
}

int poll_event(SDL_Event* event) {
    const int pending = SDL_PollEvent(event);
    if (pending) {
        translate_desktop_event(*event);
    }
    return pending;
}

void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish) {
    while (frame()) {
    }
    finish();
}

// A desktop has no menu program: the process simply ends.
void hand_off() {}

}  // namespace platform
