/*
 * Loads a PNG back into RGB565 pixels, accepting only images whose every channel is an exactly
 * widened field, so the result loses nothing. Size is checked from the header before any pixels
 * are decoded.
 */
#include "tools/capture/png_frame_reader.h"

#include <png.h>

#include "base/screen_format.h"

namespace {

constexpr png_uint_32 kWidth = kScreenWidth;
constexpr png_uint_32 kHeight = kScreenHeight;

}  // namespace

std::optional<std::vector<std::uint16_t>> read_png_frame(const std::string& path,
                                                         std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return std::nullopt;
    }
    if (image.width != kWidth || image.height != kHeight) {
        error = "not a 320x240 frame: " + std::to_string(image.width) + "x" +
                std::to_string(image.height);
        // Leaving between begin and finish must release libpng's state by hand; the finish call
        // does so itself.
        png_image_free(&image);
        return std::nullopt;
    }
    // Set before PNG_IMAGE_SIZE, which depends on it: three bytes a pixel, 230,400 in all.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = image.message;
        return std::nullopt;
    }
    std::vector<std::uint16_t> pixels(kWidth * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* channels = &rgb[3 * i];
        const std::uint16_t pixel = rgb565_from_rgb8(channels[0], channels[1], channels[2]);
        // Red 132 is field 16 widened and passes; 133 falls between that and 140, field 17, so it
        // is refused.
        const Rgb8 widened = widen_rgb565(pixel);
        if (widened.r != channels[0] || widened.g != channels[1] || widened.b != channels[2]) {
            error = "pixel " + std::to_string(i) + " is not a widened 5-6-5 value";
            return std::nullopt;
        }
        pixels[i] = pixel;
    }
    return pixels;
}
