/*
 * Packs the picture's colours and the mask's coverage into one RGBA byte buffer, then hands it to
 * libpng's simplified writer. The whole buffer is ready before the file is opened, and each
 * failing step puts its reason in `error` and returns false.
 */
#include "png_icon.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Adding kFull / 2 rounds to the nearest byte, so kFull gives 255; the channel must already lie in
// 0..kFull.
std::uint8_t to_byte(int32_t channel) {
    return static_cast<std::uint8_t>((int64_t{channel} * 255 + kFull / 2) / kFull);
}

}  // namespace

bool write_png_icon(const std::string& path, const Canvas& picture, const Mask& shape,
                    std::string& error) {
    const int width = picture.width();
    const int height = picture.height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& c = picture.at(x, y);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = to_byte(c.r);
            out[1] = to_byte(c.g);
            out[2] = to_byte(c.b);
            out[3] = static_cast<std::uint8_t>(shape.at(x, y));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!png_image_write_to_stdio(&image, file.get(), 0, rgba.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }
    // release() gives up ownership so the file is not closed twice. The result matters because
    // buffered bytes may reach the disk only here, and that write can fail.
    if (std::fclose(file.release()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
