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
    // Only frames with from <= demo time < to are written or encoded; all are rendered. The
    // defaults lie outside every demo time, so that no frame is left out unasked.
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    std::int64_t to = std::numeric_limits<std::int64_t>::max();
    std::string frames_dir;       // where to write PNG frames; empty for none
    std::string wav_path;         // where to write the music as a WAV; empty for none
    std::string video_path;       // where to write the video; empty for none
    int sample_rate = 44100;      // of the WAV and the video's sound
    int scale = 3;                // the video's pixels per screen pixel, each way
    bool print_table = false;     // print the block delay table and exit
    bool help = false;            // print the usage and exit, once the rest is found good
    bool version = false;         // print the version and exit, likewise
    bool print_timeline = false;  // print the screen's size and the timeline and exit
};

// Parses the command line. On a bad argument returns nothing and sets a one-line reason, whatever
// else is given (--help and --version too). Only the text is looked at here;
// check_distinct_outputs looks at the files.
std::optional<CaptureOptions> parse_capture_options(const std::vector<std::string>& args,
                                                    std::string& error);

// Whether the outputs name different files and folders once symlinks are followed; false with a
// reason naming the two options otherwise.
bool check_distinct_outputs(const CaptureOptions& options, std::string& error);

extern const char* const kCaptureUsage;
