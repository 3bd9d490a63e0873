#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "platform/music_output.h"

// What differs between the machines the demo runs on: a desktop, a web page, the GP2X console on
// its bare system and on its SDL port. Each platform is a folder of this one, chosen at build
// time; the shell calls only these, and every platform defines every one of them (the demo links
// only its own platform's, so a function missing is a link error).
namespace platform {

// Called first, before SDL_Init, with the command line. Returns the exit status when the
// process should end at once (a request for help, an argument it does not take).
std::optional<int> prepare_process(int argc, char** argv);

// Sets the 320x240 16-bit video mode; null when it cannot be had.
SDL_Surface* open_screen();

// Shows the frame the screen holds. The screen keeps its pixels.
void show_frame(SDL_Surface* screen);

// Takes what the viewer did since the last call (SDL's events, the platform's own inputs) and
// says whether they asked to end the demo: the handheld's Start button pressed or released, and
// whatever the platform takes for it.
bool viewer_asked_to_end();

// Calls `frame` until it returns false, then `finish` once. A web page cannot loop on its own
// thread, so there the frames are callbacks and this returns before they run.
void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish);

// Opens audio, loads the demo's one XM module and starts it, once, with the platform's own
// player; returns the output that plays it, which the shell asks from then on. When audio
// cannot open or the module cannot load, the demo runs silent with its timing unchanged. Where
// opening the output can wait (a desktop's sound server), it goes on beside the frames and the
// output reports no sound until it plays.
const MusicOutput& start_music();

// Called last, after shutdown: a handheld hands the process over to its menu program; a
// platform without one returns.
void hand_off();

}  // namespace platform
