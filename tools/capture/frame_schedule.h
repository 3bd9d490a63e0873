#pragma once

#include <cstdint>
#include <vector>

// The demo times at which a capture renders frames.
using FrameSchedule = std::vector<std::int32_t>;

// 400 + floor(i * 1000 / fps) for i = 0, 1, 2, ... up to and including the first time that
// reaches the demo's end, as the demo's own loop would meet them at a steady frame rate.
FrameSchedule schedule_at_fps(int fps);

bool is_strictly_increasing(const FrameSchedule& schedule);

// The frames [first, end) of a schedule whose demo times lie in [from, to).
struct FrameSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - first; }
};
FrameSpan frames_between(const FrameSchedule& schedule, std::int64_t from, std::int64_t to);
