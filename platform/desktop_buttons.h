#pragma once

#include <SDL.h>

// The handheld reports its buttons as joystick 0, with Start as button 8. A desktop has no such
// device, so this stand-in turns Escape, Return and keypad Enter into Start presses and
// releases, and the window's close request into a Start press.
namespace platform {

inline constexpr Uint8 kStartButton = 8;

// Call before SDL_Init. On the handheld an interrupt or termination signal only posts SDL's quit
// event, which the demo ignores; here such signals are caught and dropped the same way, so every
// quit event that still arrives is the window's close request.
void install_signal_stand_in();

// Rewrites a desktop event into what the handheld would deliver; other events pass unchanged.
void translate_desktop_event(SDL_Event& event);

// SDL_PollEvent with the translation applied.
int poll_event(SDL_Event* event);

}  // namespace platform
