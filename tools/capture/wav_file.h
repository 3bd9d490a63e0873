#pragma once

#include <cstdint>
#include <string>

#include "tools/capture/music_render.h"

// Writes sample frames [first, first + count) of samples as a 16-bit stereo PCM WAV file.
// Frames past the end of samples are written as silence. Returns false with a reason naming
// shown_name on failure.
bool write_wav(const std::string& path, const std::string& shown_name, int sample_rate,
               const StereoSamples& samples, std::int64_t first, std::int64_t count,
               std::string& error);
