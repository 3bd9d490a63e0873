#include "tests/scenes/frame_image.h"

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
