#pragma once

#include <SDL.h>

// What the console platform's files share (gp2x.cpp, clock_and_buttons.cpp, oss_music.cpp): the
// console's devices as the demo uses them.
namespace gp2x {

inline constexpr const char* kDisplayDevice = "/dev/fb0";
inline constexpr const char* kButtonDevice = "/dev/GPIO";
inline constexpr const char* kSoundDevice = "/dev/dsp";

// The latest reading of SDL_GetTicks(): the frame's, which the sound follows too.
Uint32 latest_ticks();

// The button device SDL_JoystickOpen(0) opened, or -1.
int button_device();

// Whether /dev/fb0 is open and mapped: without it there is no demo to hear.
bool display_open();

// Hands /dev/dsp what it has room for of the music, until it is about four fragments (the
// handheld buffer of 4096 samples) ahead of the clock, without waiting on it; called once a
// frame, after the frame is shown.
void keep_sound_ahead(Uint32 ticks);

}  // namespace gp2x
