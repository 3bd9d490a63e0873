#include "tools/capture/png_frame.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// libpng reports errors by longjmp, so everything it can jump over is plain data set up before.
bool encode(std::FILE* file, const std::array<png_bytep, kHeight>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Thousands of frames are written per capture: fast deflate keeps the files small enough.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png_frame(const std::string& path, const std::uint16_t* pixels, std::string& error) {
    static std::array<std::uint8_t, kWidth * kHeight * 3> rgb;
    widen_pixels(pixels, kWidth * kHeight, rgb.data());
    std::array<png_bytep, kHeight> rows;
    for (int y = 0; y < kHeight; ++y) {
        rows[y] = rgb.data() + y * kWidth * 3;
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool encoded = encode(file, rows);
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed) {
        error = "cannot write " + path + (closed ? ": PNG encoding failed" : ": disk write failed");
        std::remove(path.c_str());
        return false;
    }
    return true;
}
