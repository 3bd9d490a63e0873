// The page's own part of SDL 1.2 (the rest is the shared subset, platform/sdl_subset/): its
// clock, and no joystick.
#include <SDL.h>

#include "platform/web/page_bridge.h"

// Milliseconds from the page's clock: real time, or the test switch's virtual clock.
Uint32 SDL_GetTicks() {
    return page_ticks();
}

// A page has no joystick; Start comes from the keyboard and the mouse (web.cpp).
SDL_Joystick* SDL_JoystickOpen(int) {
    return nullptr;
}
