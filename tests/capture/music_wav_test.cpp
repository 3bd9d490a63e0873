// The music as a WAV: its exact length, where the note starts, and that the module plays once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/timeline.h"
#include "tests/capture/media_files.h"
#include "tests/capture/recording_folder.h"

namespace {

struct RateCase {
    int rate;
    // The player counts whole samples per tick; where a tick is not whole, it runs a little
    // early, by up to this much per tick.
    double drift_per_tick;
};

TEST(MusicWav, LastsFromMusicStartToDemoEndAndTheNoteStartsOnItsRow) {
    const RecordingFolder folder;
    const ClickModule& module = folder.module();
    for (const RateCase& c :
         {RateCase{44100, 0}, RateCase{48000, 0}, RateCase{22050, 0}, RateCase{11025, 0.5}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate));
        const RunResult run =
            folder.capture({"--wav", "music.wav", "--rate", std::to_string(c.rate)});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto wav = read_wav(folder / "music.wav");
        ASSERT_TRUE(wav.has_value());
        EXPECT_EQ(wav->sample_rate, c.rate);
        EXPECT_EQ(wav->channels, 2);
        EXPECT_EQ(wav->bits, 16);
        // From the music's start to the demo's end, in whole sample frames. Twice that many
        // milliseconds times the rate passes 2^32, so the product is taken in 64 bits, not in a
        // size_t that is 32 bits wide on ARM.
        constexpr std::int64_t kMusicLength = timeline::kDemoEnd - timeline::kMusicStart;
        EXPECT_EQ(wav->samples.size(), std::size_t(2 * (kMusicLength * c.rate / 1000)));

        const auto at_row = [&](int row) { return module.seconds_at_row(row) * c.rate; };
        const auto ticks = [&](int row) { return double(row * module.speed); };
        const double start = at_row(module.note_row);
        EXPECT_NEAR(double(first_sound(wav->samples)), start,
                    c.drift_per_tick * ticks(module.note_row))
            << "the note starts at its row's time";
        // The note holds to the module's end; after that, silence: the jump back on the last
        // row is not followed and the module does not restart.
        const double end = at_row(module.rows);
        const double end_slack = c.drift_per_tick * ticks(module.rows);
        EXPECT_GE(double(end_of_sound(wav->samples)), end - end_slack - 1);
        EXPECT_LE(double(end_of_sound(wav->samples)), end + 0.02 * c.rate)
            << "silent within 20 ms of the module's end";
    }
}

}  // namespace
