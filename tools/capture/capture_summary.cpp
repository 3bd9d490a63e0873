/*
 * Turns a capture's totals into one line: a head chosen by whether there are frames and a steady
 * rate, then the outputs in their given order, then the time taken. The fixed buffer holds only
 * numbers and set words; output names go straight into the string, so a long one is not cut.
 */
#include "tools/capture/capture_summary.h"

#include <cstdio>

// Units step by 1000, not 1024, and the exact integer picks the unit: 999 gives "999 B", 1000
// gives "1.0 kB".
std::string human_size(std::uintmax_t bytes) {
    char text[32];
    const double value = static_cast<double>(bytes);
    if (bytes < 1000) {
        std::snprintf(text, sizeof text, "%ju B", bytes);
    } else if (bytes < 1000000) {
        std::snprintf(text, sizeof text, "%.1f kB", value / 1e3);
    } else if (bytes < 1000000000) {
        std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.2f GB", value / 1e9);
    }
    return text;
}

namespace {

std::string frame_count(std::size_t frames) {
    return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

}  // namespace

std::string summary_line(const CaptureSummary& summary) {
    char text[160];
    if (summary.frames == 0) {
        std::snprintf(text, sizeof text, "%.2f s of music", summary.music_seconds);
    } else if (summary.fps > 0) {
        // A few frames at a high rate last less than a hundredth of a second.
        const double seconds = static_cast<double>(summary.frames) / summary.fps;
        // Three frames at 60 fps print as 0.050 s, 60 frames as 1.00 s.
        std::snprintf(text, sizeof text, "%s (demo time %d to %d ms), %.*f s at %d fps",
                      frame_count(summary.frames).c_str(), summary.first_time, summary.last_time,
                      seconds < 0.1 ? 3 : 2, seconds, summary.fps);
    } else {
        std::snprintf(text, sizeof text, "%s (demo time %d to %d ms)",
                      frame_count(summary.frames).c_str(), summary.first_time, summary.last_time);
    }
    std::string line = text;
    for (std::size_t i = 0; i < summary.outputs.size(); ++i) {
        const CaptureSummary::Output& output = summary.outputs[i];
        line += (i == 0 ? "; wrote " : ", ") + output.name;
        // Tests that a size is known, not that it is non-zero: an empty file still shows "(0 B)".
        if (output.bytes) {
            line += " (" + human_size(*output.bytes) + ")";
        }
    }
    std::snprintf(text, sizeof text, "; took %.1f s", summary.seconds_taken);
    return line + text;
}
