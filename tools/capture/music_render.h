#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit stereo sample frames, left first.
using StereoSamples = std::vector<std::int16_t>;

// Renders the module once from its start, faster than real time, through the same decoder and
// mixer settings that the demo's SDL_mixer uses: exactly frame_count sample frames at
// sample_rate, silent after the module's end. Its own jumps back are not followed.
// A module that cannot be loaded gives silence and sets warning.
StereoSamples render_music(const std::string& module_path, int sample_rate,
                           std::int64_t frame_count, std::string& warning);
