#include "base/sound_clock.h"

#include <algorithm>
#include <utility>

#include "base/demo_clock.h"
#include "base/timeline.h"

namespace {

// The demo time of the sound heard at `ticks`, running on from the report for as long as it may.
std::int32_t sound_time(Uint32 ticks, const SoundReport& report) {
    const auto since = static_cast<std::int32_t>(ticks - report.at_ticks);
    return timeline::kMusicStart + report.heard_ms + std::min(since, report.runs_on_ms);
}

}  // namespace

std::int32_t SoundClock::frame_time(Uint32 ticks, const std::optional<SoundReport>& report) {
    if (!following_ && !report) {
        last_ticks_ = ticks;
        last_time_ = wall_demo_time(ticks, clock_base_);
        return last_time_;
    }
    const std::int32_t previous = last_time_;
    const std::int32_t wall_step =
        std::max<std::int32_t>(static_cast<std::int32_t>(ticks - last_ticks_), 0);
    const std::int32_t on_wall = previous + wall_step;
    last_ticks_ = ticks;
    if (!report) {
        // The sound went away after it had been heard: the wall clock carries on from here.
        last_time_ = on_wall;
        return last_time_;
    }
    const bool moved = !following_ || report->heard_ms > furthest_heard_;
    furthest_heard_ = moved ? report->heard_ms : furthest_heard_;
    following_ = true;

    // A frame reaches the screen a frame or two after its time is read (the desktop draws and
    // flips it; a browser composites a page's canvas at the next refresh and shows it at the one
    // after): it shows the sound heard by then.
    const std::int32_t show_lead = report->frames_to_screen * std::min(wall_step, kRefreshMs);
    const std::int32_t target = sound_time(ticks, *report) + show_lead;
    const std::int32_t gap = target - on_wall;

    if (lost_) {
        // Going on without the sound until it moves again no further behind than the picture
        // waits; the first time it moves further behind, the music is asked to skip ahead to the
        // picture.
        if (!moved || gap < -kLostMs) {
            if (moved && !catch_up_asked_) {
                catch_up_ = -gap;
                catch_up_asked_ = true;
            }
            last_time_ = on_wall;
            return last_time_;
        }
        lost_ = false;
    }

    std::int32_t next = 0;
    if (waiting_ || gap < -kStallMs) {
        // Ahead of a stalled sound: the picture holds until the sound reaches it, for kLostMs at
        // most (kFirstSoundMs the first time); then it goes on from where it waited.
        if (!waiting_) {
            waiting_since_ = ticks;
        }
        if (static_cast<std::int32_t>(ticks - waiting_since_) >
            (first_wait_over_ ? kLostMs : kFirstSoundMs)) {
            first_wait_over_ = true;
            lost_ = true;
            waiting_ = false;
            catch_up_asked_ = false;
            last_time_ = on_wall;
            return last_time_;
        }
        waiting_ = target < previous;
        next = target;
    } else if (gap > kStallMs) {
        // Far behind, after the picture itself was held up: it catches up at once.
        next = target;
        first_wait_over_ = true;
    } else {
        next = on_wall + std::clamp(gap, -kNudgeMs, kNudgeMs);
        first_wait_over_ = true;
    }
    last_time_ = std::max(next, previous);
    return last_time_;
}

std::optional<std::int32_t> SoundClock::catch_up() {
    return std::exchange(catch_up_, std::nullopt);
}
