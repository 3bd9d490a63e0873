#pragma once

#include <SDL.h>

// The Start button of joystick 0 ends the demo, pressed or released. Nothing else does.
bool ends_demo(const SDL_Event& event);
