// Runs zentrova-capture as a user would, from the project root.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status;
    std::string out;
};

// The arguments go to the shell as they stand, so a caller quotes what needs it, such as a path or
// an empty value. PROJECT_ROOT and CAPTURE_TOOL must be string literals, as they are joined to
// their neighbours when compiled.
ToolRun run_capture(const std::string& args) {
    const std::string command =
        "cd '" PROJECT_ROOT "' && '" CAPTURE_TOOL "' " + args + " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reads to the end before closing the pipe, so that the tool is never cut off while still
    // writing.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, n);
    }
    const int raw = pclose(pipe);
    // pclose gives a wait status with the exit code packed inside. When there was no normal exit,
    // -1 stands in, which matches neither the 0 nor the 2 that the tests expect.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::vector<std::uint16_t> read_frame(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    // Has to be set before PNG_IMAGE_SIZE is used, since the buffer size depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << path;
    std::vector<std::uint16_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint16_t>((rgb[3 * i] >> 3) << 11 |
                                               (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
    }
    return pixels;
}

bool is_grey(std::uint16_t pixel) {
    const int r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
    // Green has six bits against five, so its lowest bit is dropped first. An 8-bit grey of 40 is
    // stored as 5, 10, 5 and passes, because 10 >> 1 is 5.
    return r == b && g >> 1 == r;
}

TEST(CaptureTool, TablePrintsFifteenLinesOfTwentyDelays) {
    const ToolRun run = run_capture("--table");
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    int rows = 0;
    long sum = 0;
    while (std::getline(lines, line)) {
        std::istringstream numbers(line);
        int count = 0;
        // Counts the numbers read; the loop ends at the end of the line or at the first thing that
        // is not a number.
        for (long value; numbers >> value; ++count) {
            sum += value;
        }
        EXPECT_EQ(count, 20) << line;
        EXPECT_EQ(line.find("  "), std::string::npos) << "single spaces: " << line;
        ++rows;
    }
    EXPECT_EQ(rows, 15);
    // The values are 1 + 23n for n from 0 to 299, so the sum is 300 + 23 * 44850 = 1031850.
    EXPECT_EQ(sum, 300 + 23L * 299 * 300 / 2) << "every delay 1, 24, ..., 6878 once";
}

TEST(CaptureTool, BadArgumentsExitWithStatusTwo) {
    for (const char* args : {"--fps 0", "--fps x", "--fps", "--times 5,5", "--times 9,3",
                             "--times 1,,2", "--fps 60 --times 1", "--bogus", "--frames ''"}) {
        EXPECT_EQ(run_capture(args).status, 2) << args;
    }
}

// The whole demo at 60 frames a second: the opening scene's frames are grey static in which
// the word pieces show as brighter marks.
TEST(CaptureTool, WholeDemoShowsTheStaticWithWordMarks) {
    const auto dir = std::filesystem::temp_directory_path() / "zentrova-capture-whole";
    // Frames left by an earlier run could satisfy the checks for files that must exist, or break
    // the one for t070016.png.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run_capture("--fps 60 --frames '" + dir.string() + "'").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "t070000.png")) << "the last frame reaches 70000";
    EXPECT_FALSE(std::filesystem::exists(dir / "t070016.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "t000400.png")) << "the first frame is at 400";
    // The first piece of each word: M at columns 103 to 116 from 7192, P at 109 to 120 from 11000.
    struct Case {
        const char* name;
        int left, width;
        bool word_shown;
    };
    // These times fall exactly on frames: 276 steps of 1000/60 ms after 400 is 5000. The first
    // case looks at M's area before 7192, to show that it is not brighter without the word.
    for (const Case c : {Case{"t005000.png", 103, 14, false}, Case{"t009000.png", 103, 14, true},
                         Case{"t013000.png", 109, 12, true}}) {
        const auto frame = read_frame((dir / c.name).string());
        // read_frame reports a failed read but still returns, so the size must be certain before
        // pixels are indexed.
        ASSERT_EQ(frame.size(), 320u * 240u);
        double piece = 0, around = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const std::uint16_t pixel = frame[y * 320 + x];
                ASSERT_TRUE(is_grey(pixel)) << c.name << " at " << x << "," << y;
                const bool in_piece = y >= 110 && y < 129 && x >= c.left && x < c.left + c.width;
                (in_piece ? piece : around) += pixel & 31;
            }
        }
        // The static differs from pixel to pixel, so means are compared: for M, 14 * 19 = 266
        // pixels against the other 76534.
        piece /= c.width * 19;
        around /= 320 * 240 - c.width * 19;
        if (c.word_shown) {
            EXPECT_GT(piece, around + 1.5) << c.name << ": the letter shows brighter";
        } else {
            EXPECT_NEAR(piece, around, 0.5) << c.name << ": no word yet";
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
