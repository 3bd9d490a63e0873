#include "base/sound_clock.h"

#include <algorithm>

#include "base/demo_clock.h"
#include "base/timeline.h"

namespace {

// The demo time of the sound heard at `ticks`, running on from the report for up to a buffer
// and a half.
std::int32_t sound_time(Uint32 ticks, const SoundReport& report) {
    const auto since = static_cast<std::int32_t>(ticks - report.at_ticks);
    const std::int32_t run_on = std::min(since, report.buffer_ms + report.buffer_ms / 2);
    return timeline::kMusicStart + report.heard_ms + run_on;
}

}  // namespace

std::int32_t SoundClock::demo_time(Uint32 ticks, const std::optional<SoundReport>& report) {
    if (!following_ && !report) {
        last_ticks_ = ticks;
        last_time_ = ::demo_time(ticks, clock_base_);
        return last_time_;
    }
    const std::int32_t previous = last_time_;
    const std::int32_t wall_step =
        std::max<std::int32_t>(static_cast<std::int32_t>(ticks - last_ticks_), 0);
    last_ticks_ = ticks;
    if (!report) {
        // The sound went away after it had been heard: the wall clock carries on from here.
        last_time_ = previous + wall_step;
        return last_time_;
    }
    following_ = true;

    // A frame reaches the screen a frame or two after its time is read (the desktop draws and
    // flips it; a browser composites a page's canvas at the next refresh and shows it at the one
    // after): it shows the sound heard by then.
    const std::int32_t show_lead =
        report->frames_to_screen * std::min(wall_step, report->buffer_ms);
    const std::int32_t target = sound_time(ticks, *report) + show_lead;
    const std::int32_t on_wall = previous + wall_step;
    const std::int32_t gap = target - on_wall;
    std::int32_t next = 0;
    if (waiting_ || gap < -kStallMs) {
        // Ahead of a stalled sound: the picture holds until the sound reaches it.
        waiting_ = target < previous;
        next = target;
    } else if (gap > kStallMs) {
        // Far behind, after the picture itself was held up: it catches up at once.
        next = target;
    } else {
        next = on_wall + std::clamp(gap, -kNudgeMs, kNudgeMs);
    }
    last_time_ = std::max(next, previous);
    return last_time_;
}
