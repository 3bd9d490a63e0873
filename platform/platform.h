#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "base/sound_clock.h"
#include "platform/audio_format.h"

// What differs between the machines the demo runs on: the handheld it was made for, a desktop,
// a web page. Each platform is one source file in this folder, chosen at build time; the shell
// calls only these.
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

// The audio formats to open, best first: the next is tried when one cannot be had.
std::span<const AudioFormat> audio_formats();

// How long after the mixer hands a buffer of the opened format to the output its sound is heard,
// where the demo's clock follows the sound being heard; none where the clock is the wall clock
// alone, as on the handheld.
std::optional<int> sound_output_delay_ms(const AudioFormat& opened);

// The demo's one XM module, played once by the platform's own player: SDL_mixer on the desktop
// and the handheld, the page's module player on Web Audio in a browser. When audio cannot open
// or the module cannot load, the demo runs silent with its timing unchanged.

// Opens audio, loads the module and starts it.
void start_music();

// Where the music stood at the latest buffer the listener is hearing, where the demo's clock
// follows the sound; none before the music is heard, when silent, and on the handheld.
std::optional<SoundReport> music_heard();

// The demo's clock went on without a sound that stood still, and the sound moves again `ms`
// behind the picture: the music skips that far ahead where its player can (the page's, the
// sound server's on the desktop); SDL_mixer's cannot, and plays on behind.
void music_catch_up(std::int32_t ms);

// Halts the music and frees the module.
void stop_music();

// Closes audio; called after the pictures are freed.
void close_audio();

// Called last, after shutdown: the handheld hands the process over to its menu program; a
// platform without one returns.
void hand_off();

}  // namespace platform
