// The direct module player opened more than once in one process, as the web page's test switch
// and start-up may: libmikmod's loaders are registered once, or the second open would hang.
#include "base/module_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000;
constexpr std::int64_t kFrames = kRate;  // a second

std::vector<std::int16_t> first_second(ModulePlayer& player) {
    std::string reason;
    EXPECT_EQ(player.open(ZENTROVA_SOURCE_DIR "/data/zentrova.xm", kRate, reason),
              ModulePlayer::Opened::Playing)
        << reason;
    std::vector<std::int16_t> samples(2 * kFrames);
    EXPECT_EQ(player.render(samples.data(), kFrames), kFrames);
    player.close();
    return samples;
}

TEST(ModulePlayer, OpensAgainWithTheSameSound) {
    ModulePlayer first;
    const std::vector<std::int16_t> once = first_second(first);
    EXPECT_EQ(first_second(first), once);
    ModulePlayer second;
    EXPECT_EQ(first_second(second), once);
}

// A sound device may answer any rate (the console's OSS answers what it plays at): one libmikmod
// cannot mix at is refused, and nothing is rendered.
TEST(ModulePlayer, RefusesRatesItCannotMixAt) {
    for (const int rate : {0, -11025, 65536, 192000}) {
        ModulePlayer player;
        std::string reason;
        EXPECT_EQ(player.open(ZENTROVA_SOURCE_DIR "/data/zentrova.xm", rate, reason),
                  ModulePlayer::Opened::PlayerFailed)
            << rate;
        EXPECT_EQ(reason, "cannot mix at " + std::to_string(rate) + " Hz");
        std::int16_t samples[2 * 16];
        EXPECT_EQ(player.render(samples, 16), 0) << rate;
    }
}

}  // namespace
