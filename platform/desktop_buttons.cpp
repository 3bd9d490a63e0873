#include "platform/desktop_buttons.h"

#include <csignal>

namespace platform {

namespace {

// A handler rather than SIG_IGN: an ignored signal would stay ignored in the menu program that
// the demo execs at the end, a caught one returns to its default there.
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

}  // namespace

void install_signal_stand_in() {
    // SDL installs its own handlers only where a signal still has the default one.
    std::signal(SIGINT, drop_signal);
    std::signal(SIGTERM, drop_signal);
}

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

int poll_event(SDL_Event* event) {
    const int pending = SDL_PollEvent(event);
    if (pending) {
        translate_desktop_event(*event);
    }
    return pending;
}

}  // namespace platform
