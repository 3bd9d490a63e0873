#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a capture made, for the one line printed at its end.
struct CaptureSummary {
    std::size_t frames = 0;  // frames written or encoded (or rendered, when nothing is written)
    std::int32_t first_time = 0;  // their demo times
    std::int32_t last_time = 0;
    int fps = 0;               // their steady rate; 0 for an explicit list of times
    double music_seconds = 0;  // the WAV's length, when only a WAV is made
    struct Output {
        std::string name;
        std::optional<std::uintmax_t> bytes;  // none for a device or FIFO
    };
    std::vector<Output> outputs;
    double seconds_taken = 0;
};

// For example: "4177 frames (demo time 400 to 70000 ms), 69.62 s at 60 fps; wrote zentrova.mp4
// (31.2 MB); took 28.4 s". A device or FIFO is named alone: "wrote /dev/null".
std::string summary_line(const CaptureSummary& summary);

// A byte count for people: "812 B", "14.7 kB", "31.2 MB", "1.40 GB".
std::string human_size(std::uintmax_t bytes);
