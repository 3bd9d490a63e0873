/*
 * Checks that the base taken from the music's starting tick turns later ticks into demo time one
 * for one, even across a counter wrap.
 */
#include "base/demo_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/timeline.h"

namespace {

TEST(DemoClock, IsFourHundredWhenTheMusicStarts) {
    const Uint32 base = clock_base_at(123456);
    EXPECT_EQ(wall_demo_time(123456, base), timeline::kMusicStart);
    // The clock already reads kMusicStart at the first tick, so only the remainder has to elapse.
    EXPECT_EQ(wall_demo_time(123456 + timeline::kDemoEnd - timeline::kMusicStart, base),
              timeline::kDemoEnd);
}

TEST(DemoClock, StaysRightAcrossTheTickCounterWrap) {
    struct Case {
        Uint32 music_start;
        Uint32 elapsed;
    };
    // The base itself may wrap (music started in the first 400 ms), or the ticks may wrap later.
    for (const Case c : {Case{0, 0}, Case{100, 69900}, Case{0xFFFFFFFFu - 1000, 5000},
                         Case{0xFFFFFFFFu, 1}, Case{0xFFFFFFFFu - 69600, 69600}}) {
        const Uint32 base = clock_base_at(c.music_start);
        // Unsigned addition wraps here: 0xFFFFFFFF - 1000 plus 5000 gives tick 3999, below the
        // start, yet the demo time must be 5400.
        const Uint32 ticks = c.music_start + c.elapsed;
        EXPECT_EQ(wall_demo_time(ticks, base), static_cast<std::int32_t>(400 + c.elapsed))
            << "music start " << c.music_start << ", elapsed " << c.elapsed;
    }
}

}  // namespace
