/*
 * Builds the list of demo times to render and finds the part of a list that falls in a time range.
 * The search is binary, so it needs ascending times.
 */
#include "tools/capture/frame_schedule.h"

#include <algorithm>
#include <functional>

#include "base/timeline.h"

FrameSchedule schedule_at_fps(int fps) {
    FrameSchedule schedule;
    for (std::int64_t i = 0;; ++i) {
        // Computed afresh from i, so rounding never accumulates: at 60 fps the offsets run 0, 16,
        // 33, 50.
        const auto time = static_cast<std::int32_t>(timeline::kMusicStart + i * 1000 / fps);
        schedule.push_back(time);
        if (time >= timeline::kDemoEnd) {
            return schedule;
        }
    }
}

bool is_strictly_increasing(const FrameSchedule& schedule) {
    return std::adjacent_find(schedule.begin(), schedule.end(), std::greater_equal<>()) ==
           schedule.end();
}

FrameSpan frames_between(const FrameSchedule& schedule, std::int64_t from, std::int64_t to) {
    const auto before = [](std::int32_t time, std::int64_t bound) { return time < bound; };
    const auto first = std::lower_bound(schedule.begin(), schedule.end(), from, before);
    // Starting at first makes a reversed range empty.
    const auto end = std::lower_bound(first, schedule.end(), to, before);
    return {static_cast<std::size_t>(first - schedule.begin()),
            static_cast<std::size_t>(end - schedule.begin())};
}
