// The module spoiled in every way, played through the capture tool's music recording (the same
// module player the demo's mixer uses): never a crash, one warning naming the file, silence.
// The real demo's own handling of the same files runs under an X server (real_demo_test.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tests/reliability/fixture_data.h"
#include "tests/support/capture_run.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kWavHeaderBytes = 44;

struct Recording {
    RunResult run;
    std::string wav;
};

Recording record_music(const fs::path& dir, const DataFile& module, std::optional<Spoil> spoil) {
    std::string error;
    EXPECT_TRUE(write_data_folder(dir, ZENTROVA_SOURCE_DIR "/data", error) &&
                (!spoil || spoil_file(dir, module, *spoil, error)))
        << error;
    Recording result{run_capture(dir, {"--times", "400", "--wav", "music.wav"}), {}};
    EXPECT_EQ(result.run.status, 0) << result.run.err;
    EXPECT_FALSE(has_sanitizer_report(result.run.err)) << result.run.err;
    result.wav = file_bytes(dir / "music.wav");
    EXPECT_GT(result.wav.size(), kWavHeaderBytes) << "a WAV the length of the demo";
    return result;
}

bool silent(const std::string& wav) {
    return std::all_of(wav.begin() + std::min(wav.size(), kWavHeaderBytes), wav.end(),
                       [](char byte) { return byte == 0; });
}

int lines_naming(const std::string& log, const std::string& name) {
    std::istringstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        count += line.find(name) != std::string::npos;
    }
    return count;
}

TEST(ModuleFile, IntactModuleIsHeard) {
    TempFolder scratch;
    const Recording intact = record_music(scratch.path(), kDataFiles.back(), std::nullopt);
    EXPECT_FALSE(silent(intact.wav));
    EXPECT_EQ(lines_naming(intact.run.err, "zentrova.xm"), 0) << intact.run.err;
}

TEST(ModuleFile, UnreadableModuleGivesOneWarningAndSilence) {
    const DataFile& module = kDataFiles.back();
    ASSERT_FALSE(module.is_picture());
    for (const Spoil spoil : kUnreadable) {
        SCOPED_TRACE(std::string(spoil_name(spoil)));
        TempFolder scratch;
        const Recording spoiled = record_music(scratch.path(), module, spoil);
        EXPECT_TRUE(silent(spoiled.wav));
        EXPECT_EQ(lines_naming(spoiled.run.err, "data/zentrova.xm"), 1) << spoiled.run.err;
    }
}

// The player would read memory it does not own (a cut sample, a pattern and a sample length
// changed) or take a gigabyte (samples claiming 256 MB each, in a sparse file that holds them).
TEST(ModuleFile, ModuleUnsafeToPlayIsRefusedWithOneWarningAndSilence) {
    for (const Spoil spoil : kHostileModules) {
        SCOPED_TRACE(std::string(spoil_name(spoil)));
        TempFolder scratch;
        const Recording spoiled = record_music(scratch.path(), kDataFiles.back(), spoil);
        EXPECT_TRUE(silent(spoiled.wav));
        EXPECT_EQ(lines_naming(spoiled.run.err, "data/zentrova.xm"), 1) << spoiled.run.err;
    }
    EXPECT_LT(children_peak_kb(), 256 * 1024) << "a refused module was allocated";
}

}  // namespace
