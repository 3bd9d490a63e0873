#pragma once

#include <optional>
#include <span>

#include "platform/audio_format.h"
#include "platform/music_output.h"

// The demo's music through SDL_mixer: a handheld's on its SDL port, and the desktop's where no
// sound server takes it. It opens audio in the first of the platform's formats that can be had;
// where the platform gives the output's delay, a post-mix hook counts what was mixed so the
// demo's clock can follow the sound as it is heard. It warns and stays silent when it cannot
// play.
extern const MusicOutput kSdlMixerMusic;

// What the SDL_mixer player asks of the platform that plays the music so.
namespace platform {

// The audio formats to open, best first: the next is tried when one cannot be had.
std::span<const AudioFormat> audio_formats();

// How long after the mixer hands a buffer of the opened format to the output its sound is heard,
// where the demo's clock follows the sound being heard; none where the clock is the wall clock
// alone, as on a handheld.
std::optional<int> sound_output_delay_ms(const AudioFormat& opened);

}  // namespace platform
