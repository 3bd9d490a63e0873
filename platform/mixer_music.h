#pragma once

#include <cstdint>
#include <optional>

#include "base/sound_clock.h"

// The demo's music through SDL_mixer: the handheld's, and the desktop's where no sound server
// takes it (platform/desktop_music.cpp). The platform's music functions of platform.h call these.
namespace mixer_music {

// Opens audio in the first of the platform's formats that can be had, loads the module and
// starts it; warns and stays silent when it cannot.
void start();

// Where the music stood at the latest buffer the listener is hearing, where the platform gives
// the output's delay (platform::sound_output_delay_ms); none otherwise.
std::optional<SoundReport> heard();

void stop();

// Closes audio, waiting for SDL's audio thread no longer than a healthy one takes.
void close();

}  // namespace mixer_music
