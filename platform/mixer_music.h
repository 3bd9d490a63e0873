#pragma once

#include <optional>
#include <span>

#include "platform/audio_format.h"

// What the music through SDL_mixer (mixer_music.cpp) asks of the platform that plays it so: the
// desktop and the handheld on the console's SDL port define these.
namespace platform {

// The audio formats to open, best first: the next is tried when one cannot be had.
std::span<const AudioFormat> audio_formats();

// How long after the mixer hands a buffer of the opened format to the output its sound is heard,
// where the demo's clock follows the sound being heard; none where the clock is the wall clock
// alone, as on the handheld.
std::optional<int> sound_output_delay_ms(const AudioFormat& opened);

}  // namespace platform
