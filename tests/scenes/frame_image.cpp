/*
 * Reads and saves frames through the capture tool's own PNG code and compares two screens pixel by
 * pixel. A frame that cannot be read comes back as nothing, with the reader's error text dropped.
 */
#include "tests/scenes/frame_image.h"

#include <sstream>
#include <string>

#include "tools/capture/png_frame.h"
#include "tools/capture/png_frame_reader.h"

std::optional<reference::Image> read_frame_image(const std::filesystem::path& path) {
    std::string error;
    auto pixels = read_png_frame(path.string(), error);
    if (!pixels) {
        return std::nullopt;
    }
    return reference::Image{kScreenWidth, kScreenHeight, std::move(*pixels)};
}

void save_frame_image(const std::filesystem::path& path, const reference::Image& frame) {
    std::uintmax_t bytes = 0;
    std::string error;
    write_png_frame({path.string()}, frame.pixels.data(), bytes, error);
}

::testing::AssertionResult same_screen(const reference::Image& expected,
                                       const reference::Image& actual) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The count goes up only for a differing pixel, and goes on past the four that are
            // printed: ten differences report 10 and list four.
            if (expected.at(x, y) != actual.at(x, y) && count++ < 4) {
                // std::hex stays set on the stream, so std::dec must follow for the next
                // coordinates.
                first << " (" << x << "," << y << ") expected 0x" << std::hex << expected.at(x, y)
                      << " got 0x" << actual.at(x, y) << std::dec;
            }
        }
    }
    if (count == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << count << " pixels differ, first:" << first.str();
}
