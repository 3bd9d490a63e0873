#include "base/sound_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/demo_clock.h"

namespace {

constexpr std::int32_t kBufferMs = 23;

// The clock with no report at all is the wall clock, tick for tick, across a wrap and stalls.
TEST(SoundClock, WithoutSoundIsTheWallClock) {
    for (const Uint32 music_start : {Uint32{5000}, Uint32{0xFFFFFFFFu - 3000}}) {
        const Uint32 base = clock_base_at(music_start);
        SoundClock clock(base);
        for (const Uint32 elapsed : {0u, 16u, 33u, 2333u, 2334u, 9000u, 69600u}) {
            EXPECT_EQ(clock.demo_time(music_start + elapsed, std::nullopt),
                      demo_time(music_start + elapsed, base))
                << "music start " << music_start << ", elapsed " << elapsed;
        }
    }
}

// A listener's sound: heard from `start` ticks on, with the mixer reporting every buffer; the
// sound stands still during the stall and is `late` ms behind a clean start throughout.
struct Sound {
    Uint32 start;
    std::int32_t late = 0;
    Uint32 stall_from = 0;
    std::int32_t stall_ms = 0;
    std::int32_t jitter_ms = 0;  // reports alternately this much early and late
    std::int32_t frames_to_screen = 1;

    std::int32_t heard_at(Uint32 ticks) const {
        std::int32_t ms = static_cast<std::int32_t>(ticks - start) - late;
        if (stall_ms > 0 && ticks > stall_from) {
            ms -= std::min(static_cast<std::int32_t>(ticks - stall_from), stall_ms);
        }
        return ms;
    }
    // The latest report at `ticks`: none before the first buffer, none during a stall.
    std::optional<SoundReport> report_at(Uint32 ticks) const {
        if (ticks < start + kBufferMs) {
            return std::nullopt;
        }
        Uint32 at = start + (ticks - start) / kBufferMs * kBufferMs;
        if (stall_ms > 0 && at > stall_from && at < stall_from + stall_ms) {
            at = start + (stall_from - start) / kBufferMs * kBufferMs;
        }
        const int buffer = static_cast<int>((at - start) / kBufferMs);
        const std::int32_t wobble = buffer % 2 == 0 ? jitter_ms : -jitter_ms;
        return SoundReport{heard_at(at) + wobble, at, kBufferMs, frames_to_screen};
    }
};

struct Played {
    std::int32_t worst_step_error = 0;  // largest |demo step - wall step|, stalls aside
    std::int32_t final_offset = 0;      // demo time minus the heard sound's, at the end
    bool went_back = false;
    bool held_in_stall = true;  // no demo time past the stalled sound's, give or take
};

// Frames every `frame_ms` from the music's start for `length_ms`, one of them `frame_stall_ms`
// late at 3000 ms in.
Played play(const Sound& sound, std::int32_t frame_ms, std::int32_t length_ms,
            std::int32_t frame_stall_ms = 0) {
    SoundClock clock(clock_base_at(sound.start));
    Played run;
    Uint32 previous_ticks = sound.start;
    std::int32_t previous = 400;
    bool stalled_since_last = false;
    for (Uint32 ticks = sound.start + 1; ticks < sound.start + length_ms; ticks += frame_ms) {
        if (frame_stall_ms > 0 && ticks - sound.start >= 3000 &&
            previous_ticks - sound.start < 3000) {
            ticks += frame_stall_ms;
            stalled_since_last = true;
        }
        const std::int32_t now = clock.demo_time(ticks, sound.report_at(ticks));
        const auto wall_step = static_cast<std::int32_t>(ticks - previous_ticks);
        const bool in_stall = sound.stall_ms > 0 && ticks >= sound.stall_from &&
                              ticks < sound.stall_from + sound.stall_ms + 4 * kBufferMs;
        run.went_back = run.went_back || now < previous;
        if (ticks - sound.start > 1000 && !in_stall && !stalled_since_last) {
            run.worst_step_error =
                std::max(run.worst_step_error, std::abs(now - previous - wall_step));
        }
        if (in_stall && now > 400 + sound.heard_at(ticks) + 2 * kBufferMs + SoundClock::kStallMs) {
            run.held_in_stall = false;
        }
        stalled_since_last = false;
        // A frame shows the sound heard as it reaches the screen, its frames to the screen later.
        const auto on_screen = sound.frames_to_screen * std::min(frame_ms, kBufferMs);
        run.final_offset = now - (400 + sound.heard_at(ticks + static_cast<Uint32>(on_screen)));
        previous = now;
        previous_ticks = ticks;
    }
    return run;
}

TEST(SoundClock, FollowsTheSoundSmoothly) {
    struct Case {
        std::string name;
        Sound sound;
        std::int32_t frame_ms;
        std::int32_t frame_stall_ms;
    };
    const Case cases[] = {
        {"in step, 60 fps", {1000}, 16, 0},
        {"in step, 20 fps", {1000}, 50, 0},
        {"sound 30 ms late", {1000, 30}, 16, 0},
        {"sound 30 ms late, across the tick counter's wrap", {0xFFFFFFFFu - 4000, 30}, 16, 0},
        {"reports 8 ms early and late in turn", {1000, 0, 0, 0, 8}, 16, 0},
        {"a picture two frames from the screen", {1000, 0, 0, 0, 0, 2}, 16, 0},
        {"two frames from the screen, sound stalls 300 ms", {1000, 0, 5000, 300, 0, 2}, 16, 0},
        {"sound stalls 300 ms", {1000, 10, 5000, 300}, 16, 0},
        {"three stalls' worth at once", {1000, 0, 5000, 900}, 16, 0},
        {"the picture is held up 400 ms", {1000}, 16, 400},
    };
    for (const Case& c : cases) {
        const Played run = play(c.sound, c.frame_ms, 12000, c.frame_stall_ms);
        EXPECT_FALSE(run.went_back) << c.name;
        EXPECT_LE(run.worst_step_error, SoundClock::kNudgeMs) << c.name;
        EXPECT_LE(std::abs(run.final_offset), c.sound.jitter_ms + 2) << c.name;
        EXPECT_TRUE(run.held_in_stall) << c.name;
    }
}

// The first report finds the picture ahead of a sound that started late: it holds there, then
// moves on with the sound, never back; when the sound is gone, the wall clock carries it on.
TEST(SoundClock, WaitsForASoundThatStartsLateAndCarriesOnAfterItEnds) {
    const Uint32 base = clock_base_at(1000);
    SoundClock clock(base);
    EXPECT_EQ(clock.demo_time(1100, std::nullopt), 500);
    EXPECT_EQ(clock.demo_time(1200, SoundReport{0, 1190, kBufferMs}), 500);   // sound at 410
    EXPECT_EQ(clock.demo_time(1250, SoundReport{46, 1236, kBufferMs}), 500);  // at 460
    // The sound at 510 passes the picture: the frame shows it as it reaches the screen, a
    // frame's time (at most a buffer) later.
    EXPECT_EQ(clock.demo_time(1300, SoundReport{92, 1282, kBufferMs}), 510 + kBufferMs);
    // At 526, shown 16 ms on: the wall clock's 549 nudged 2 ms towards the sound's 542.
    EXPECT_EQ(clock.demo_time(1316, SoundReport{115, 1305, kBufferMs}), 547);
    EXPECT_EQ(clock.demo_time(1400, std::nullopt), 631);
}

}  // namespace
