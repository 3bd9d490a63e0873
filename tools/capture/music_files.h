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

// Renders the music once and writes every requested stretch of it, in a forked copy of this
// process: libmikmod keeps process-wide state and parses a file the user may have spoiled, so
// its memory, and a crash, stay out of the process that renders the frames, which reports a
// failure in one line.
bool write_music_files(const std::string& module_path, int sample_rate,
                       const std::vector<WavRequest>& requests, std::string& error);
