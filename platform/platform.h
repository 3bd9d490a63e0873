#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "base/sound_clock.h"

// What differs between the machines the demo runs on: the handheld it was made for (on the
// console's SDL port, `handheld`, or on its bare system, `gp2x`), a desktop, a web page. Each
// platform is a few source files in this folder, chosen at build time; the shell calls only
// these, and every platform defines every one of them (the demo links only its own platform's,
// so a function missing is a link error). How a platform plays its music is its own affair: the
// SDL_mixer player asks more of the platforms that use it (platform/mixer_music.h).
namespace platform {

// The handheld's Start button, joystick button 8: its press or release ends the demo. The other
// platforms turn their own ways of pressing Start into this button.
inline constexpr Uint8 kStartButton = 8;

// Called first, before SDL_Init, with the command line. Returns the exit status when the
// process should end at once (a request for help, an argument it does not take).
std::optional<int> prepare_process(int argc, char** argv);

// Sets the 320x240 16-bit video mode; null when it cannot be had.
SDL_Surface* open_screen();

// Shows the frame the screen holds. The screen keeps its pixels.
void show_frame(SDL_Surface* screen);

// SDL_PollEvent, with the platform's own ways of pressing Start turned into Start events.
int poll_event(SDL_Event* event);

// Calls `frame` until it returns false, then `finish` once. A web page cannot loop on its own
// thread, so there the frames are callbacks and this returns before they run.
void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish);

// The demo's one XM module, played once by the platform's own player: SDL_mixer on the desktop
// and the handheld, the module player on Web Audio in a browser and into /dev/dsp on the
// console. When audio cannot open or the module cannot load, the demo runs silent with its
// timing unchanged.

// Opens audio, loads the module and starts it.
void start_music();

// Where the music stood at the latest buffer the listener is hearing, where the demo's clock
// follows the sound; none before the music is heard, when silent, and on the handheld (both
// builds: its clock is the wall clock alone).
std::optional<SoundReport> music_heard();

// The demo's clock went on without a sound that stood still, and the sound moves again `ms`
// behind the picture: the music skips that far ahead where its player can (the page's, the
// sound server's on the desktop); SDL_mixer's cannot, and plays on behind.
void music_catch_up(std::int32_t ms);

// Halts the music and frees the module.
void stop_music();

// Closes audio; called after the pictures are freed.
void close_audio();

// Called last, after shutdown: the handheld (both builds) hands the process over to its menu
// program; a platform without one returns.
void hand_off();

}  // namespace platform
