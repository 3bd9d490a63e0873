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
bool encode(std::FILE* file, const std::uint16_t* pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::array<png_byte, kWidth * 3> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Thousands of frames are written per capture, most of them noise or flat colour: the fastest
    // deflate, and no row filter, which on these frames is both faster and smaller than libpng's
    // adaptive choice among the five.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) {
        widen_pixels(pixels + y * kWidth, kWidth, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png_frame(const std::string& path, const std::uint16_t* pixels, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // One buffer for the whole file: a few large writes instead of four per compressed chunk.
    std::array<char, 1 << 16> buffer;
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    const bool encoded = encode(file, pixels);
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed) {
        error = "cannot write " + path + (closed ? ": PNG encoding failed" : ": disk write failed");
        std::remove(path.c_str());
        return false;
    }
    return true;
}
