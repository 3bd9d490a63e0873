/*
 * Recognises the start button's joystick events.
 */
#include "shell/quit_rule.h"

#include "platform/platform.h"

bool ends_demo(const SDL_Event& event) {
    // The type is tested first because jbutton is meaningful only for these events.
    return (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) &&
           event.jbutton.button == platform::kStartButton;
}
