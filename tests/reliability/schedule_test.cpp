// The whole demo through the capture tool with every picture and the module in place: once at
// 60 frames a second, and on schedules with long stalls, where no layer may draw outside its
// window however far apart the frames are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/timeline.h"
#include "tests/reliability/fixture_data.h"
#include "tests/support/capture_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Area {
    int x, y, width, height;
};

constexpr Area kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// Each layer's window and every place it can draw, whatever its pictures hold.
struct LayerReach {
    int start, end;
    Area area;
};

constexpr LayerReach kLayers[] = {
    {7192, 11000, {103, 110, 114, 19}},         // first word pieces
    {11000, 15000, {109, 110, 102, 19}},        // second word pieces
    {3840, 15000, kWholeScreen},                // static
    {15000, 30000, kWholeScreen},               // title picture
    {15000, 24400, kWholeScreen},               // block dissolve
    {30600, 34400, kWholeScreen},               // tile swap
    {61840, 65832, kWholeScreen},               // landscape redraw
    {34400, 65832, {121, 111, 66, 129}},        // drops
    {45900, 60760, {140, 141, 180, 99}},        // frame lines and box
    {49720, 60760, {164, 163, 156, 77}},        // credit pictures
    {60760, 61896, {140, 0, 180, 240}},         // frame collapse
    {61888, 63272, {140, 0, 180, 240}},         // rightward sweep
    {63272, 65766, kWholeScreen},               // closing wipe line
    {65766, 65832, kWholeScreen},               // edge flash
    {63272, 65832, kWholeScreen},               // end picture slide-in
    {65832, timeline::kDemoEnd, kWholeScreen},  // end picture hold
};

bool reachable(int time, int x, int y) {
    for (const LayerReach& layer : kLayers) {
        const Area& a = layer.area;
        if (time >= layer.start && time < layer.end && x >= a.x && x < a.x + a.width && y >= a.y &&
            y < a.y + a.height) {
            return true;
        }
    }
    return false;
}

class WholeDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(write_data_folder(scratch_.path(), ZENTROVA_SOURCE_DIR "/data", error))
            << error;
    }

    RunResult capture(const std::vector<std::string>& args) {
        const RunResult run = run_capture(scratch_.path(), args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(has_sanitizer_report(run.err)) << run.err;
        EXPECT_TRUE(warning_lines(run.err).empty()) << run.err;
        return run;
    }

    // Between one frame and the next, only the layers active in the later one may change
    // anything; the screen starts black.
    void expect_changes_only_in_windows(std::vector<std::string> schedule) {
        const fs::path frames = scratch_.path() / "frames";
        fs::remove_all(frames);
        schedule.insert(schedule.end(), {"--frames", "frames"});
        capture(schedule);
        Frame before(kScreenWidth * kScreenHeight, 0);
        for (const fs::path& png : frame_files(frames)) {
            const int time = frame_time(png);
            const Frame now = read_frame(png);
            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
                    ASSERT_TRUE(reachable(time, x, y) ||
                                now[y * kScreenWidth + x] == before[y * kScreenWidth + x])
                        << "at demo time " << time << " pixel (" << x << ", " << y
                        << ") changed, yet no layer active then draws there";
                }
            }
            before = now;
        }
    }

    TempFolder scratch_;
};

TEST_F(WholeDemo, SixtyFramesASecondRunClean) {
    const RunResult run = capture({"--fps", "60"});
    EXPECT_NE(run.err.find("4177 frames"), std::string::npos) << run.err;
}

TEST_F(WholeDemo, TwoFramesASecondDrawOnlyInsideWindows) {
    expect_changes_only_in_windows({"--fps", "2"});
    const auto frames = frame_files(scratch_.path() / "frames");
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frame_time(frames.back()), 70400)
        << "the last frame is the first at " << timeline::kDemoEnd << " or later";
    EXPECT_EQ(frame_time(frames[frames.size() - 2]), 69900);
}

// Single jumps over whole windows: both words, the pause after the title, the collapse and the
// sweeps, the edge flash; then frames at and past the end, where nothing draws.
TEST_F(WholeDemo, JumpsOverWholeWindowsDrawOnlyInsideWindows) {
    expect_changes_only_in_windows(
        {"--times", "400,3000,7000,15500,30300,30500,34300,45000,60700,65700,65900," +
                        std::to_string(timeline::kDemoEnd) + ",90000"});
}

}  // namespace
