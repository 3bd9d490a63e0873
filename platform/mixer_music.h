#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/sound_clock.h"
#include "platform/audio_format.h"

// The demo's music through SDL_mixer: the handheld's on the console's SDL port, and the desktop's
// where no sound server takes it (platform/desktop_music.cpp). The platform's music functions of
// platform.h call mixer_music's.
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

// What the SDL_mixer player asks of the platform that plays the music so: the desktop and the
// handheld on the console's SDL port define these.
namespace platform {

// The audio formats to open, best first: the next is tried when one cannot be had.
std::span<const AudioFormat> audio_formats();

// How long after the mixer hands a buffer of the opened format to the output its sound is heard,
// where the demo's clock follows the sound being heard; none where the clock is the wall clock
// alone, as on the handheld.
std::optional<int> sound_output_delay_ms(const AudioFormat& opened);

}  // namespace platform
