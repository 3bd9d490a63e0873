#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/capture/frame_schedule.h"

struct CaptureOptions {
    FrameSchedule schedule;      // the demo times to render, strictly increasing
    std::string frames_dir;      // where to write PNG frames; empty for none
    bool print_table = false;    // print the block delay table and exit
};

// Parses the command line. On a bad argument returns nothing and sets a one-line reason.
std::optional<CaptureOptions> parse_capture_options(const std::vector<std::string>& args,
                                                    std::string& error);

extern const char* const kCaptureUsage;
