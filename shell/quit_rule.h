#pragma once

#include <SDL.h>

// Button 8 of the joystick is Start: its press or release ends the demo. Nothing else does.
bool ends_demo(const SDL_Event& event);
