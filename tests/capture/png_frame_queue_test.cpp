#include "tools/capture/png_frame_queue.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "tests/support/temp_folder.h"
#include "tools/capture/png_frame_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPixels = kScreenPixels;

class FrameFolder : public ::testing::Test {
  protected:
    std::string frame(int index) const {
        return (folder_ / std::to_string(index)).string() + ".png";
    }

    TempFolder folder_;
};

// Frame f holds the values f * 76800 + p (mod 65536), so the frames differ from one another and
// together hold every 16-bit value.
void fill_frame(std::vector<std::uint16_t>& pixels, int f) {
    for (int p = 0; p < kPixels; ++p) {
        pixels[p] = static_cast<std::uint16_t>(f * kPixels + p);
    }
}

// The file's header as the capture promises it: 320x240, 8 bits a channel, RGB.
void expect_rgb8_header(const std::string& path) {
    std::array<unsigned char, 26> head{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head.data()), head.size());
    EXPECT_EQ(head[24], 8) << path << ": bit depth";
    EXPECT_EQ(head[25], PNG_COLOR_TYPE_RGB) << path << ": colour type";
}

// The 16-bit pixels back, or nothing if the file is not an exact frame.
std::vector<std::uint16_t> read_back(const std::string& path) {
    std::string error;
    auto pixels = read_png_frame(path, error);
    EXPECT_TRUE(pixels) << path << ": " << error;
    return pixels ? std::move(*pixels) : std::vector<std::uint16_t>{};
}

// The caller overwrites its one screen right after handing a frame over, as the capture does;
// with more frames than the queue has buffers, every file must still hold its own frame. Frames
// come in runs of equal ones, as when the demo holds a picture still, and each run's frames may
// share one encoding.
TEST_F(FrameFolder, EveryFrameKeepsItsOwnPixels) {
    constexpr int kFrames = 24;
    constexpr int kRun = 3;
    std::vector<std::uint16_t> screen(kPixels);
    std::uintmax_t bytes = 0;
    {
        PngFrameQueue queue(2);
        std::string error;
        for (int f = 0; f < kFrames; ++f) {
            fill_frame(screen, f / kRun);
            ASSERT_TRUE(queue.add(frame(f), screen.data(), error)) << error;
            fill_frame(screen, kFrames + f);  // the next render starts at once
        }
        ASSERT_TRUE(queue.finish(error)) << error;
        bytes = queue.bytes_written();
    }
    std::uintmax_t on_disk = 0;
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(frame(f));
        expect_rgb8_header(frame(f));
        fill_frame(screen, f / kRun);
        EXPECT_TRUE(read_back(frame(f)) == screen);
        on_disk += fs::file_size(frame(f));
    }
    EXPECT_EQ(bytes, on_disk);
}

// A frame that cannot be written ends the queue with its reason, on a later add or at finish,
// and leaves no file.
TEST_F(FrameFolder, FailedWriteIsReported) {
    const std::vector<std::uint16_t> screen(kPixels);
    const std::string missing = (folder_ / "missing" / "0.png").string();
    PngFrameQueue queue(2);
    std::string error;
    bool accepted = queue.add(missing, screen.data(), error);
    for (int f = 1; accepted && f < 20; ++f) {
        accepted = queue.add(frame(f), screen.data(), error);
    }
    if (accepted) {
        EXPECT_FALSE(queue.finish(error));
    }
    EXPECT_EQ(error.rfind("cannot write " + missing, 0), 0u) << error;
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
