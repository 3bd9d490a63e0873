#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "base/timeline.h"

// Where the music stood as it was heard: at wall-clock tick `at_ticks`, the listener heard the
// sound mixed `heard_ms` after the music's start. Reports come once a mixer buffer
// (`buffer_ms`), so between two the sound is taken to run on with the wall clock, for at most
// a buffer and a half: a report later than that means the sound has stalled. A picture drawn
// now reaches the screen `frames_to_screen` frames later, as the platform shows it.
struct SoundReport {
    std::int32_t heard_ms;
    Uint32 at_ticks;
    std::int32_t buffer_ms;
    std::int32_t frames_to_screen = 1;
};

// The demo time of each frame. While the music is heard it is the demo time of the sound heard
// as the frame reaches the screen, its frames to the screen (each at most a report's long) after
// it is read; before the first report, and for good when no sound is ever reported, it is the
// wall clock from the clock base, exactly as demo_time() gives it.
//
// Following the sound, it never steps back and it moves with the wall clock, nudged by at most
// 2 ms a frame towards the sound: the reports' buffer-sized steps and their jitter are spread
// over frames instead of showing as jerks. Far from the sound it stops nudging: a picture more
// than a stall's worth ahead waits for the sound, one as far behind jumps to it.
class SoundClock {
  public:
    explicit SoundClock(Uint32 clock_base) : clock_base_(clock_base) {}

    // The demo time of a frame read at `ticks`, given the latest report, if any.
    std::int32_t demo_time(Uint32 ticks, const std::optional<SoundReport>& report);

    // The most a frame's step may differ from its wall-clock step while it follows the sound.
    static constexpr std::int32_t kNudgeMs = 2;
    // How far the picture may drift from the sound before it waits or jumps.
    static constexpr std::int32_t kStallMs = 50;

  private:
    Uint32 clock_base_;
    bool following_ = false;
    bool waiting_ = false;
    // The latest frame's demo time and ticks; a first frame's report finds the music's start.
    std::int32_t last_time_ = timeline::kMusicStart;
    Uint32 last_ticks_ = clock_base_ + static_cast<Uint32>(timeline::kMusicStart);
};
