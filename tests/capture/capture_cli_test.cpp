// Runs zentrova-capture as a user would, from the project root.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "base/timeline.h"
#include "shell/layer_table.h"
#include "tests/support/capture_run.h"
#include "tests/support/temp_folder.h"

namespace {

RunResult run_from_root(const std::vector<std::string>& arguments) {
    return run_capture(ZENTROVA_SOURCE_DIR, arguments);
}

bool is_grey(std::uint16_t pixel) {
    const int r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
    return r == b && g >> 1 == r;
}

TEST(CaptureTool, TablePrintsFifteenLinesOfTwentyDelays) {
    const RunResult run = run_from_root({"--table"});
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    int rows = 0;
    long sum = 0;
    while (std::getline(lines, line)) {
        std::istringstream numbers(line);
        int count = 0;
        for (long value; numbers >> value; ++count) {
            sum += value;
        }
        EXPECT_EQ(count, 20) << line;
        EXPECT_EQ(line.find("  "), std::string::npos) << "single spaces: " << line;
        ++rows;
    }
    EXPECT_EQ(rows, 15);
    EXPECT_EQ(sum, 300 + 23L * 299 * 300 / 2) << "every delay 1, 24, ..., 6878 once";
    // The table needs no pictures: from any other folder it is the same, with nothing said and
    // nothing looked for there.
    const TempFolder elsewhere;
    const RunResult moved = run_capture(elsewhere.path(), {"--table"});
    EXPECT_EQ(moved.status, 0);
    EXPECT_EQ(moved.out, run.out);
    EXPECT_EQ(moved.err, "");
}

// The timeline the measuring scripts read: the screen's size, the music's start, the demo's end
// and every layer's window, as the demo itself has them.
TEST(CaptureTool, TimelinePrintsTheScreenAndEveryLayersWindow) {
    const RunResult run = run_from_root({"--timeline"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ostringstream expected;
    expected << "screen " << kScreenWidth << ' ' << kScreenHeight << "\nmusic_start "
             << timeline::kMusicStart << "\ndemo_end " << timeline::kDemoEnd << '\n';
    for (const LayerRow& layer : kLayerTable) {
        expected << "layer " << layer.window.start << ' ' << layer.window.end << ' ' << layer.name
                 << '\n';
    }
    EXPECT_EQ(run.out, expected.str());
    EXPECT_NE(run.out.find("\nlayer 30600 34400 tile swap\n"), std::string::npos);
    // Alone, as --table; and it needs no data, so it runs from any folder.
    EXPECT_EQ(run_from_root({"--timeline", "--fps", "60"}).status, 2);
    const TempFolder empty;
    EXPECT_EQ(run_capture(empty.path(), {"--timeline"}).out, run.out);
}

TEST(CaptureTool, BadArgumentsExitWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {{"--fps", "0"},
                                                         {"--fps", "x"},
                                                         {"--fps"},
                                                         {"--times", "5,5"},
                                                         {"--times", "9,3"},
                                                         {"--times", "1,,2"},
                                                         {"--fps", "60", "--times", "1"},
                                                         {"--bogus"},
                                                         {"--frames", ""}};
    for (const auto& arguments : cases) {
        const RunResult run = run_from_root(arguments);
        EXPECT_EQ(run.status, 2) << arguments.front() << " ...: " << run.err;
    }
}

// The whole demo at 60 frames a second: the opening scene's frames are grey static in which
// the word pieces show as brighter marks.
TEST(CaptureTool, WholeDemoShowsTheStaticWithWordMarks) {
    const TempFolder folder;
    const auto dir = folder / "frames";
    ASSERT_EQ(run_from_root({"--fps", "60", "--frames", dir.string()}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / frame_file(timeline::kDemoEnd)))
        << "the last frame reaches the demo's end";
    EXPECT_FALSE(std::filesystem::exists(dir / "t070016.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "t000400.png")) << "the first frame is at 400";
    // The first piece of each word: M at columns 103 to 116 from 7192, P at 109 to 120 from 11000.
    struct Case {
        const char* name;
        int left, width;
        bool word_shown;
    };
    for (const Case c : {Case{"t005000.png", 103, 14, false}, Case{"t009000.png", 103, 14, true},
                         Case{"t013000.png", 109, 12, true}}) {
        const Frame frame = read_frame(dir / c.name);
        ASSERT_EQ(frame.size(), std::size_t(kScreenPixels));
        double piece = 0, around = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint16_t pixel = frame[y * kScreenWidth + x];
                ASSERT_TRUE(is_grey(pixel)) << c.name << " at " << x << "," << y;
                const bool in_piece = y >= 110 && y < 129 && x >= c.left && x < c.left + c.width;
                (in_piece ? piece : around) += pixel & 31;
            }
        }
        piece /= c.width * 19;
        around /= kScreenPixels - c.width * 19;
        if (c.word_shown) {
            EXPECT_GT(piece, around + 1.5) << c.name << ": the letter shows brighter";
        } else {
            EXPECT_NEAR(piece, around, 0.5) << c.name << ": no word yet";
        }
    }
}

}  // namespace
