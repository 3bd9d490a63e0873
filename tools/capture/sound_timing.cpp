/*
 * Converts demo times and video frame numbers to positions in the music, using integer division
 * that drops any part sample.
 */
#include "tools/capture/sound_timing.h"

#include "base/timeline.h"

SampleSpan whole_demo_sound(int sample_rate) {
    return {0, std::int64_t{timeline::kDemoEnd - timeline::kMusicStart} * sample_rate / 1000};
}

SampleSpan sound_under_frames(const FrameSpan& frames, int fps, int sample_rate) {
    const auto sample_at = [&](std::size_t frame) {
        return static_cast<std::int64_t>(frame) * sample_rate / fps;
    };
    // Subtracting two rounded positions, instead of rounding a length, makes adjoining spans meet
    // without gap or overlap.
    return {sample_at(frames.first), sample_at(frames.end) - sample_at(frames.first)};
}
