#pragma once

#include <cstdint>

#include "tools/capture/frame_schedule.h"

// A stretch of the music in sample frames, counted from its start at demo time 400.
struct SampleSpan {
    std::int64_t first = 0;
    std::int64_t count = 0;
};

// The music from its start (timeline::kMusicStart) to the demo's end (timeline::kDemoEnd), in whole
// sample frames.
SampleSpan whole_demo_sound(int sample_rate);

// The sound under frames [first, end) of a schedule at a steady fps: frame i shows at video time
// i / fps, so its sound starts at sample i * rate / fps.
SampleSpan sound_under_frames(const FrameSpan& frames, int fps, int sample_rate);
