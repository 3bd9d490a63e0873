// Checks a screenshot of the real demo against the capture tool's frame of the same demo time.
//   screen_check SCREENSHOT.png FRAME.png
// The demo's 320x240 picture is letterboxed in the screenshot at the largest scale that fits,
// centred. Each screen pixel is read back at the centre of the area it was scaled to, its
// 8-bit channels rounded to the 5-6-5 fields, and compared with the frame's. The scaling must
// also be sharp: no screen pixel in the picture may hold a colour the frame does not have (a
// blurring scaler mixes neighbours into new ones), and the bars around it are black.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/screen_format.h"

namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // three a pixel, rows top to bottom

    const std::uint8_t* at(int x, int y) const { return &bytes[(y * width + x) * 3]; }
};

bool read_png(const char* path, Rgb& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "cannot read %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    rgb.width = static_cast<int>(image.width);
    rgb.height = static_cast<int>(image.height);
    rgb.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot decode %s: %s\n", path, image.message);
        return false;
    }
    return true;
}

// The nearest 5- or 6-bit level of an 8-bit channel, whichever way the display widened it.
int narrow(int channel, int levels) {
    return (channel * (levels - 1) + 127) / 255;
}

std::uint16_t to_565(const std::uint8_t* pixel) {
    return static_cast<std::uint16_t>(narrow(pixel[0], 32) << 11 | narrow(pixel[1], 64) << 5 |
                                      narrow(pixel[2], 32));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_check SCREENSHOT.png FRAME.png\n");
        return 2;
    }
    Rgb screen;
    Rgb frame;
    if (!read_png(argv[1], screen) || !read_png(argv[2], frame)) {
        return 2;
    }
    if (frame.width != kWidth || frame.height != kHeight) {
        std::fprintf(stderr, "the frame is %dx%d, not 320x240\n", frame.width, frame.height);
        return 2;
    }
    // The letterbox: the largest scale that fits, the picture centred.
    const double scale = std::min(static_cast<double>(screen.width) / kWidth,
                                  static_cast<double>(screen.height) / kHeight);
    const int box_width = static_cast<int>(std::floor(kWidth * scale));
    const int box_height = static_cast<int>(std::floor(kHeight * scale));
    const int left = (screen.width - box_width) / 2;
    const int top = (screen.height - box_height) / 2;

    std::set<std::uint16_t> frame_colours;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint16_t expected = to_565(frame.at(x, y));
            frame_colours.insert(expected);
            const int screen_x = left + (2 * x + 1) * box_width / (2 * kWidth);
            const int screen_y = top + (2 * y + 1) * box_height / (2 * kHeight);
            const std::uint16_t seen = to_565(screen.at(screen_x, screen_y));
            if (seen != expected) {
                if (differing < 5) {
                    std::printf("pixel (%d, %d): screen 0x%04x, frame 0x%04x\n", x, y, seen,
                                expected);
                }
                ++differing;
            }
        }
    }
    int blended = 0;
    int lit_bars = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::uint16_t seen = to_565(screen.at(x, y));
            const bool in_box =
                x >= left && x < left + box_width && y >= top && y < top + box_height;
            if (in_box && !frame_colours.contains(seen)) {
                ++blended;
            } else if (!in_box && seen != 0) {
                ++lit_bars;
            }
        }
    }
    std::printf(
        "screen %dx%d, picture %dx%d at (%d, %d): %d of %d pixels differ from the frame; %d "
        "screen pixels in a colour the frame lacks; %d lit pixels around it\n",
        screen.width, screen.height, box_width, box_height, left, top, differing, kWidth * kHeight,
        blended, lit_bars);
    return differing == 0 && blended == 0 && lit_bars == 0 ? 0 : 1;
}
