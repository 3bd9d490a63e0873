// The module as the capture and the web page take it: the check, libmikmod's load, and the first
// seconds of the music rendered.
#include <cstdint>
#include <string>
#include <vector>

#include "base/module_player.h"
#include "tests/fuzz/memory_file.h"

namespace {

// A low rate keeps each run short; the mixer's work per tick is the same at any rate.
constexpr int kSampleRate = 8000;
constexpr int kSeconds = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    ModulePlayer player;
    std::string reason;
    if (player.open(file.path(), kSampleRate, reason) == ModulePlayer::Opened::Playing) {
        static std::vector<std::int16_t> samples(2 * kSampleRate * kSeconds);
        player.render(samples.data(), kSampleRate * kSeconds);
    }
    return 0;
}
