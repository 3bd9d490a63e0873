#pragma once

#include <string>
#include <vector>

#include "tools/capture/sound_timing.h"

// One WAV file to write: this stretch of the music, silent past the demo's end.
struct WavRequest {
    std::string path;        // where to write it
    std::string shown_name;  // the name the user knows it by, for messages
    SampleSpan span;
};

// Renders the music once, in a forked copy of this process so that the module player's draws
// from rand() never reach the frames, and writes every requested stretch of it.
bool write_music_files(const std::string& module_path, int sample_rate,
                       const std::vector<WavRequest>& requests, std::string& error);
