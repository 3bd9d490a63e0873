#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "base/timeline.h"

// Where the music stood as it was heard: at wall-clock tick `at_ticks`, the listener heard the
// sound mixed `heard_ms` after the music's start. After `at_ticks` the sound is taken to run on
// with the wall clock for at most `runs_on_ms`, until the next report is due (where reports come
// at intervals, such as once a mixer buffer); a sound that has not been reported further by then
// has stalled. A picture drawn now reaches the screen `frames_to_screen` frames later, as the
// platform shows it.
struct SoundReport {
    std::int32_t heard_ms;
    Uint32 at_ticks;
    std::int32_t runs_on_ms;
    std::int32_t frames_to_screen = 1;
};

// The demo time of each frame. While the music is heard it is the demo time of the sound heard
// as the frame reaches the screen, its frames to the screen (each at most a display refresh)
// after it is read; before the first report, and for good when no sound is reported, it is the
// wall clock from the clock base, exactly as wall_demo_time() gives it.
//
// Following the sound, it never steps back and it moves with the wall clock, nudged by at most
// 2 ms a frame towards the sound: the reports' steps and their jitter are spread over frames
// instead of showing as jerks. Far from the sound it stops nudging: a picture more than a
// stall's worth ahead waits for the sound, one as far behind jumps to it.
//
// The sound never holds the picture for long: once the picture has waited kLostMs for it (a
// suspended sound server or page audio, a sound card taken by another program, a page's sound
// that fell far behind in a hidden tab), the clock goes on by the wall clock from where it
// stands. When the sound moves again, the clock rejoins it if it is no further behind the
// picture than the picture waits (it waits for it once more, never stepping back); further
// behind, the clock asks once for the music to skip ahead by the difference (catch_up()) and
// rejoins it once it has; a music that cannot skip stays behind, and the picture keeps the wall
// clock to the end. A sound gone for good lets the demo end at most kLostMs after its time.
// Before the picture is first in step with the music it waits longer, kFirstSoundMs: a sound
// server that was idle may have put out seconds of silence ahead of a new stream (PulseAudio's
// null sink has up to two), and the demo opens on a black screen.
class SoundClock {
  public:
    explicit SoundClock(Uint32 clock_base) : clock_base_(clock_base) {}

    // The demo time of a frame read at `ticks`, given the latest report, if any.
    std::int32_t frame_time(Uint32 ticks, const std::optional<SoundReport>& report);

    // How far ahead the music is to skip to be heard with the picture again, once after the
    // clock went on without it and it moved again behind the picture; none otherwise.
    std::optional<std::int32_t> catch_up();

    // The most a frame's step may differ from its wall-clock step while it follows the sound.
    static constexpr std::int32_t kNudgeMs = 2;
    // How far the picture may drift from the sound before it waits or jumps.
    static constexpr std::int32_t kStallMs = 50;
    // The longest the picture waits for the sound before the clock goes on without it; and for
    // the first sound.
    static constexpr std::int32_t kLostMs = 1000;
    static constexpr std::int32_t kFirstSoundMs = 2500;
    // A frame reaches the screen at a display's refresh (60 Hz): a longer step between frames
    // does not make its way there longer.
    static constexpr std::int32_t kRefreshMs = 17;

  private:
    Uint32 clock_base_;
    bool following_ = false;
    bool first_wait_over_ = false;  // the picture has followed the sound or given up on it
    bool waiting_ = false;
    // Gone on by the wall clock without a sound that stood still; whether the music was asked to
    // catch up since, and how far, until it is taken.
    bool lost_ = false;
    bool catch_up_asked_ = false;
    std::optional<std::int32_t> catch_up_;
    // Since when the picture has waited for the sound; the furthest sound reported.
    Uint32 waiting_since_ = 0;
    std::int32_t furthest_heard_ = 0;
    // The latest frame's demo time and ticks; a first frame's report finds the music's start.
    std::int32_t last_time_ = timeline::kMusicStart;
    Uint32 last_ticks_ = clock_base_ + static_cast<Uint32>(timeline::kMusicStart);
};
