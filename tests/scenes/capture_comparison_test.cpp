// Renders whole captures with the real capture tool over fixture pictures and compares every
// frame, pixel for pixel, with the reference rendering. Each test runs in its own process (ctest
// starts one per test), and the reference restarts rand() as a fresh process has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "base/timeline.h"
#include "tests/reference/reference_demo.h"
#include "tests/scenes/fixture_pictures.h"
#include "tests/scenes/frame_image.h"
#include "tests/support/capture_run.h"
#include "tests/support/temp_folder.h"

namespace {

using Schedule = std::vector<std::int32_t>;

// The demo's loop at a steady frame rate: 400 ms, then one frame every 1000/fps ms (rounded
// down from the start), up to the first frame at or past the end.
Schedule at_frame_rate(int fps) {
    Schedule times;
    for (std::int64_t i = 0; times.empty() || times.back() < timeline::kDemoEnd; ++i) {
        times.push_back(static_cast<std::int32_t>(400 + i * 1000 / fps));
    }
    return times;
}

Schedule sorted_unique(Schedule times) {
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// Every window's start and end with the millisecond on either side, the moving edges' first
// steps, and the dissolve's and the tile swap's switch moments for a few blocks of the table.
Schedule edge_times(const reference::DelayTable& delays) {
    constexpr std::int32_t kEnd = timeline::kDemoEnd;
    Schedule times;
    const std::int32_t window_edges[] = {
        3840,  7192,  7960,  8920,  9880,  10360, 10600, 11000, 11960, 12920, 13880,
        14360, 14600, 15000, 24400, 30000, 30600, 34400, 35448, 45900, 45908, 46692,
        46800, 46808, 48184, 48192, 49568, 49720, 53400, 57080, 60760, 60768, 61840,
        61848, 61888, 61896, 63272, 63280, 65766, 65832, kEnd,
    };
    for (const std::int32_t edge : window_edges) {
        times.insert(times.end(), {edge - 1, edge, edge + 1});
    }
    for (const std::int32_t delay : {1, 47, 3014, 6878}) {
        EXPECT_NE(std::find(delays.begin(), delays.end(), delay), delays.end()) << delay;
        for (const std::int32_t d : {0, 1, 2047, 2048}) {
            times.push_back(15000 + delay + d);
        }
        times.insert(times.end(), {30600 + (delay >> 1), 30601 + (delay >> 1)});
    }
    times.push_back(34040);
    return sorted_unique(times);
}

// Every millisecond of a few short spans where one scene hands over to the next.
Schedule millisecond_spans() {
    const std::pair<std::int32_t, std::int32_t> spans[] = {
        {14990, 15040}, {30590, 30640}, {34395, 34420}, {35440, 35460}, {45895, 45925},
        {46685, 46700}, {48180, 48200}, {49560, 49575}, {49715, 49725}, {60750, 60775},
        {61830, 61905}, {63265, 63285}, {65755, 65840}, {69995, 70001},
    };
    Schedule times;
    for (const auto& [from, to] : spans) {
        for (std::int32_t t = from; t < to; ++t) {
            times.push_back(t);
        }
    }
    return times;
}

// Runs the capture tool in `project` (which holds data/) writing frames into `frames`, then
// compares every frame of `schedule` with the reference drawing from the same pictures.
void expect_capture_matches_reference(const std::filesystem::path& project,
                                      const std::filesystem::path& frames, const Schedule& schedule,
                                      std::vector<std::string> arguments,
                                      TempFolder& keep_on_failure) {
    arguments.insert(arguments.end(), {"--frames", frames.string()});
    const RunResult capture = run_capture(project, arguments);
    ASSERT_EQ(capture.status, 0) << capture.err;
    const auto written = std::distance(std::filesystem::directory_iterator(frames),
                                       std::filesystem::directory_iterator());
    ASSERT_EQ(written, static_cast<std::ptrdiff_t>(schedule.size()));

    reference::ReferenceDemo reference(project / "data");
    for (const std::int32_t t : schedule) {
        reference.render(t);
        const auto path = frames / frame_file(t);
        const auto frame = read_frame_image(path);
        ASSERT_TRUE(frame) << path;
        const ::testing::AssertionResult same = same_screen(reference.screen(), *frame);
        if (!same) {
            save_frame_image(frames / ("reference-" + frame_file(t)), reference.screen());
            keep_on_failure.keep();
            FAIL() << "frame at " << t << " ms: " << same.message();
        }
        std::filesystem::remove(path);
    }
    std::printf("compared %zu frames, %d to %d ms\n", schedule.size(), schedule.front(),
                schedule.back());
}

// The same over a fresh folder holding these fixture pictures.
void expect_capture_matches_reference(const std::vector<FixturePicture>& pictures,
                                      const Schedule& schedule,
                                      const std::vector<std::string>& arguments) {
    TempFolder folder;
    write_fixture_data(folder.path(), pictures);
    expect_capture_matches_reference(folder.path(), folder.path() / "frames", schedule, arguments,
                                     folder);
}

TEST(CaptureComparison, BlockTableMatchesTheReferenceFill) {
    TempFolder folder;
    const RunResult capture = run_capture(folder.path(), {"--table"});
    ASSERT_EQ(capture.status, 0) << capture.err;
    const reference::ReferenceDemo reference(folder.path() / "data");
    std::ostringstream expected;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            expected << (column == 0 ? "" : " ") << reference.delays()[row * 20 + column];
        }
        expected << "\n";
    }
    EXPECT_EQ(capture.out, expected.str());
}

TEST(CaptureComparison, EveryWindowEdge) {
    const Schedule times = edge_times(reference::ReferenceDemo("").delays());
    expect_capture_matches_reference(fixture_at_role_sizes(), times,
                                     {"--times", times_argument(times)});
}

TEST(CaptureComparison, EveryMillisecondAroundTheHandOvers) {
    const Schedule times = millisecond_spans();
    expect_capture_matches_reference(fixture_at_role_sizes(), times,
                                     {"--times", times_argument(times)});
}

TEST(CaptureComparison, SevenFramesASecond) {
    expect_capture_matches_reference(fixture_at_role_sizes(), at_frame_rate(7), {"--fps", "7"});
}

TEST(CaptureComparison, SixtyFramesASecondSlow) {
    expect_capture_matches_reference(fixture_at_role_sizes(), at_frame_rate(60), {"--fps", "60"});
}

TEST(CaptureComparison, OddPictureSizesAndMissingPicturesAtEveryWindowEdge) {
    const Schedule times = edge_times(reference::ReferenceDemo("").delays());
    expect_capture_matches_reference(fixture_with_odd_sizes(), times,
                                     {"--times", times_argument(times)});
}

TEST(CaptureComparison, OddPictureSizesAndMissingPicturesAtNineFramesASecond) {
    expect_capture_matches_reference(fixture_with_odd_sizes(), at_frame_rate(9), {"--fps", "9"});
}

// The project's own pictures, once they are in data/.
TEST(CaptureComparison, ProjectPicturesAtEightFramesASecond) {
    const std::filesystem::path project = ZENTROVA_SOURCE_DIR;
    for (const char* file : reference::kPictureFiles) {
        if (!std::filesystem::exists(project / "data" / file)) {
            GTEST_SKIP() << "data/" << file << " is not there yet";
        }
    }
    TempFolder folder;
    expect_capture_matches_reference(project, folder.path() / "frames", at_frame_rate(8),
                                     {"--fps", "8"}, folder);
}

TEST(CaptureComparison, NoPicturesAtAll) {
    expect_capture_matches_reference({}, at_frame_rate(5), {"--fps", "5"});
}

}  // namespace
