#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tools/capture/frame_schedule.h"

struct CaptureOptions {
    FrameSchedule schedule;  // the demo times to render, strictly increasing
    int fps = 60;            // the schedule's steady frame rate; 0 for an explicit --times list
    // Only frames with from <= demo time < to are written or encoded; all are rendered.
    std::int32_t from = std::numeric_limits<std::int32_t>::min();
    std::int32_t to = std::numeric_limits<std::int32_t>::max();
    std::string frames_dir;    // where to write PNG frames; empty for none
    std::string wav_path;      // where to write the music as a WAV; empty for none
    std::string video_path;    // where to write the video; empty for none
    int sample_rate = 44100;   // of the WAV and the video's sound
    int scale = 3;             // the video's pixels per screen pixel, each way
    bool print_table = false;  // print the block delay table and exit
};

// Parses the command line. On a bad argument returns nothing and sets a one-line reason.
std::optional<CaptureOptions> parse_capture_options(const std::vector<std::string>& args,
                                                    std::string& error);

extern const char* const kCaptureUsage;
