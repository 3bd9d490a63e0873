#include "base/sound_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "base/demo_clock.h"

namespace {

constexpr std::int32_t kBufferMs = 23;
constexpr std::int32_t kForever = std::numeric_limits<std::int32_t>::max();
// A music that skips ahead is heard to do so once what was queued before has played.
constexpr std::int32_t kQueuedMs = 80;

// The clock with no report at all is the wall clock, tick for tick, across a wrap and stalls.
TEST(SoundClock, WithoutSoundIsTheWallClock) {
    for (const Uint32 music_start : {Uint32{5000}, Uint32{0xFFFFFFFFu - 3000}}) {
        const Uint32 base = clock_base_at(music_start);
        SoundClock clock(base);
        for (const Uint32 elapsed : {0u, 16u, 33u, 2333u, 2334u, 9000u, 69600u}) {
            EXPECT_EQ(clock.frame_time(music_start + elapsed, std::nullopt),
                      wall_demo_time(music_start + elapsed, base))
                << "music start " << music_start << ", elapsed " << elapsed;
        }
    }
}

// How the platform reports the sound: once a mixer buffer, the latest report standing while the
// sound stalls (the desktop's mixer, the sound server's timing), or at every frame, of that
// moment, the sound standing still while it stalls (a page's audio clock).
enum class Reports { EachBuffer, EachFrame };

// A listener's sound: heard from `start` ticks on, `late` ms behind a clean start throughout,
// standing still for `stall_ms` (kForever: for good) from `stall_from`; it skips ahead when the
// clock asks, if `skips`.
struct Sound {
    Uint32 start;
    std::int32_t late = 0;
    Uint32 stall_from = 0;
    std::int32_t stall_ms = 0;
    std::int32_t jitter_ms = 0;  // reports alternately this much early and late
    std::int32_t frames_to_screen = 1;
    Reports reports = Reports::EachBuffer;
    bool skips = false;
    std::int32_t first_report_ms = 0;  // no report before, as SDL's first buffer may come late
    // A skip asked for: heard from `skip_heard_from` on.
    std::int32_t skipped_ms = 0;
    Uint32 skip_heard_from = 0;

    bool stalled_at(Uint32 ticks) const {
        return stall_ms > 0 && ticks > stall_from &&
               (stall_ms == kForever || ticks < stall_from + static_cast<Uint32>(stall_ms));
    }
    std::int32_t heard_at(Uint32 ticks) const {
        std::int32_t ms = static_cast<std::int32_t>(ticks - start) - late;
        if (stall_ms > 0 && ticks > stall_from) {
            ms -= std::min(static_cast<std::int32_t>(ticks - stall_from), stall_ms);
        }
        if (skipped_ms > 0 && ticks >= skip_heard_from) {
            ms += skipped_ms;
        }
        return ms;
    }
    // The latest report at `ticks`: none before the first buffer.
    std::optional<SoundReport> report_at(Uint32 ticks) const {
        if (ticks < start + std::max(kBufferMs, first_report_ms)) {
            return std::nullopt;
        }
        if (reports == Reports::EachFrame) {
            return SoundReport{heard_at(ticks), ticks, 0, frames_to_screen};
        }
        Uint32 at = start + (ticks - start) / kBufferMs * kBufferMs;
        if (stalled_at(at)) {
            at = start + (stall_from - start) / kBufferMs * kBufferMs;
        }
        const int buffer = static_cast<int>((at - start) / kBufferMs);
        const std::int32_t wobble = buffer % 2 == 0 ? jitter_ms : -jitter_ms;
        return SoundReport{heard_at(at) + wobble, at, kBufferMs + kBufferMs / 2, frames_to_screen};
    }
};

struct Played {
    std::int32_t worst_step_error = 0;  // largest |demo step - wall step|, stalls aside
    std::int32_t final_offset = 0;      // demo time minus the heard sound's, at the end
    bool went_back = false;
    bool held_in_stall = true;      // no demo time past the stalled sound's, give or take
    std::int32_t longest_hold = 0;  // the longest the demo time stood still, in wall ms
    int catch_ups = 0;              // how often the clock asked the music to skip ahead
    std::int32_t end_ms = -1;       // wall ms from the start to the first frame at the end
};

// Frames every `frame_ms` from the music's start for `length_ms`, one of them `frame_stall_ms`
// late at 3000 ms in.
Played play(Sound sound, std::int32_t frame_ms, std::int32_t length_ms,
            std::int32_t frame_stall_ms = 0) {
    SoundClock clock(clock_base_at(sound.start));
    Played run;
    Uint32 previous_ticks = sound.start;
    std::int32_t previous = 400;
    Uint32 still_since = sound.start;
    bool stalled_since_last = false;
    for (Uint32 ticks = sound.start + 1; ticks < sound.start + length_ms; ticks += frame_ms) {
        if (frame_stall_ms > 0 && ticks - sound.start >= 3000 &&
            previous_ticks - sound.start < 3000) {
            ticks += frame_stall_ms;
            stalled_since_last = true;
        }
        const std::int32_t now = clock.frame_time(ticks, sound.report_at(ticks));
        if (const auto skip = clock.catch_up()) {
            ++run.catch_ups;
            if (sound.skips) {
                sound.skipped_ms += *skip;
                sound.skip_heard_from = ticks + kQueuedMs;
            }
        }
        const auto wall_step = static_cast<std::int32_t>(ticks - previous_ticks);
        // A stall longer than the picture waits may be waited for again once the sound is back.
        const std::int32_t waited_again =
            sound.stall_ms > SoundClock::kLostMs ? SoundClock::kLostMs : 0;
        const bool in_stall =
            sound.stall_ms > 0 && ticks >= sound.stall_from &&
            (sound.stall_ms == kForever ||
             ticks < sound.stall_from + sound.stall_ms + waited_again + 4 * kBufferMs + kQueuedMs);
        run.went_back = run.went_back || now < previous;
        if (sound.heard_at(ticks) > 1000 && !in_stall && !stalled_since_last) {
            run.worst_step_error =
                std::max(run.worst_step_error, std::abs(now - previous - wall_step));
        }
        if (in_stall && sound.stall_ms < SoundClock::kLostMs &&
            now > 400 + sound.heard_at(ticks) + 2 * kBufferMs + SoundClock::kStallMs) {
            run.held_in_stall = false;
        }
        if (now != previous) {
            still_since = ticks;
        }
        run.longest_hold =
            std::max(run.longest_hold, static_cast<std::int32_t>(ticks - still_since));
        if (run.end_ms < 0 && now >= timeline::kDemoEnd) {
            run.end_ms = static_cast<std::int32_t>(ticks - sound.start) + 400;
        }
        stalled_since_last = false;
        // A frame shows the sound heard as it reaches the screen, its frames to the screen later.
        const auto on_screen = sound.frames_to_screen * std::min(frame_ms, SoundClock::kRefreshMs);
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
        {"reported at each frame, stalls 600 ms",
         {1000, 0, 5000, 600, 0, 2, Reports::EachFrame},
         16,
         0},
        {"the picture is held up 400 ms", {1000}, 16, 400},
    };
    for (const Case& c : cases) {
        const Played run = play(c.sound, c.frame_ms, 12000, c.frame_stall_ms);
        EXPECT_FALSE(run.went_back) << c.name;
        EXPECT_LE(run.worst_step_error, SoundClock::kNudgeMs) << c.name;
        EXPECT_LE(std::abs(run.final_offset), c.sound.jitter_ms + 2) << c.name;
        EXPECT_TRUE(run.held_in_stall) << c.name;
        EXPECT_EQ(run.catch_ups, 0) << c.name;
    }
}

// A sound that stands still longer than the clock waits: the picture waits for it no longer than
// kLostMs, then goes on by the wall clock, so a sound gone for good still lets the demo end about
// kLostMs after its time. When the sound moves again no further behind than that, the picture
// waits for it once more; further behind, the music is asked once to skip ahead to the picture:
// a music that does is followed again, in step and never stepping back; one that does not is left
// behind, the picture keeping the wall clock.
TEST(SoundClock, GoesOnWithoutASoundThatStandsStill) {
    struct Case {
        std::string name;
        Sound sound;
        int catch_ups;
        bool rejoins;  // in step with the sound by the end
    };
    const Case cases[] = {
        {"stops for good at 10 s", {1000, 0, 11000, kForever}, 0, false},
        {"stops for good at 10 s, reported at each frame",
         {1000, 0, 11000, kForever, 0, 2, Reports::EachFrame},
         0,
         false},
        {"stops for good from its first buffer", {1000, 0, 1000, kForever}, 0, false},
        {"stops from its start, reported at each frame",
         {1000, 0, 1000, kForever, 0, 2, Reports::EachFrame},
         0,
         false},
        {"stands 5 s, then skips ahead when asked",
         {1000, 0, 11000, 5000, 0, 1, Reports::EachBuffer, true},
         1,
         true},
        {"stands 5 s at each frame, then skips ahead when asked",
         {1000, 0, 11000, 5000, 0, 2, Reports::EachFrame, true},
         1,
         true},
        {"stands 5 s, then plays on behind", {1000, 0, 11000, 5000}, 1, false},
        {"stands 1.2 s, waited for again", {1000, 20, 11000, 1200}, 0, true},
        {"stands 1.8 s, waited for again", {1000, 0, 11000, 1800}, 0, true},
        {"stands at its start for 1.5 s, waited for again", {1000, 0, 1000, 1500}, 0, true},
        {"stands at its start for 3 s, then skips ahead when asked",
         {1000, 0, 1000, 3000, 0, 1, Reports::EachBuffer, true},
         1,
         true},
        // Before the music is first heard the picture waits kFirstSoundMs.
        {"first heard 2 s late (an idle server's silence ahead)", {1000, 2000}, 0, true},
        {"first heard 2 s late, reported at each frame",
         {1000, 2000, 0, 0, 0, 2, Reports::EachFrame},
         0,
         true},
        {"first reported 1 s late, and heard then",
         {1000, 1000, 0, 0, 0, 1, Reports::EachBuffer, false, 0, 0, 1000},
         0,
         true},
        {"first reported 2 s late, and heard then",
         {1000, 2000, 0, 0, 0, 1, Reports::EachBuffer, false, 0, 0, 2000},
         0,
         true},
        {"never heard (suspended before it starts)", {1000, 300, 1000, kForever}, 0, false},
        {"never heard, reported at each frame",
         {1000, 300, 1000, kForever, 0, 2, Reports::EachFrame},
         0,
         false},
    };
    for (const Case& c : cases) {
        constexpr std::int32_t kFrameMs = 16;
        // The whole demo, and 5 s for the end to come late.
        const Played run = play(c.sound, kFrameMs, timeline::kDemoEnd + 5000);
        EXPECT_FALSE(run.went_back) << c.name;
        // Seen from frame to frame: the held picture moves again at the first frame after
        // kLostMs, or kFirstSoundMs before the music is heard.
        const bool heard_first = c.sound.late < SoundClock::kStallMs;
        const std::int32_t wait = heard_first ? SoundClock::kLostMs : SoundClock::kFirstSoundMs;
        EXPECT_LE(run.longest_hold, wait + kFrameMs) << c.name;
        // Never held longer than that, the picture reaches the end that much late at most (and
        // the time the sound took to be first heard, when it stopped in its first buffer); or as
        // late as the sound, when it waited for it again.
        const std::int32_t late =
            !heard_first ? (c.sound.stall_ms == kForever ? wait : std::min(c.sound.late, wait))
            : c.rejoins && c.catch_ups == 0 ? c.sound.stall_ms
                                            : SoundClock::kLostMs;
        EXPECT_GE(run.end_ms, timeline::kDemoEnd) << c.name;
        EXPECT_LE(run.end_ms, timeline::kDemoEnd + late + kFrameMs + kBufferMs) << c.name;
        EXPECT_EQ(run.catch_ups, c.catch_ups) << c.name;
        if (c.rejoins) {
            EXPECT_LE(std::abs(run.final_offset), 2) << c.name;
            EXPECT_LE(run.worst_step_error, SoundClock::kNudgeMs) << c.name;
        } else {
            // The picture kept the wall clock, frame by frame.
            EXPECT_EQ(run.worst_step_error, 0) << c.name;
        }
    }
}

// The first report finds the picture ahead of a sound that started late: it holds there, then
// moves on with the sound, never back; when the sound is gone, the wall clock carries it on.
TEST(SoundClock, WaitsForASoundThatStartsLateAndCarriesOnAfterItEnds) {
    const Uint32 base = clock_base_at(1000);
    SoundClock clock(base);
    constexpr std::int32_t kRunsOn = 34;
    EXPECT_EQ(clock.frame_time(1100, std::nullopt), 500);
    EXPECT_EQ(clock.frame_time(1200, SoundReport{0, 1190, kRunsOn}), 500);   // sound at 410
    EXPECT_EQ(clock.frame_time(1250, SoundReport{46, 1236, kRunsOn}), 500);  // at 460
    // The sound at 510 passes the picture: the frame shows it as it reaches the screen, a
    // frame's time (at most a refresh) later.
    EXPECT_EQ(clock.frame_time(1300, SoundReport{92, 1282, kRunsOn}), 510 + SoundClock::kRefreshMs);
    // At 526, shown 16 ms on: the wall clock's 543 nudged towards the sound's 542.
    EXPECT_EQ(clock.frame_time(1316, SoundReport{115, 1305, kRunsOn}), 542);
    EXPECT_EQ(clock.frame_time(1400, std::nullopt), 626);
    EXPECT_EQ(clock.catch_up(), std::nullopt);
}

}  // namespace
