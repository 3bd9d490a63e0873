#include "tools/capture/png_frame.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/capture/pending_file.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// libpng would print its own errors and warnings; the system's reason for a failed write is
// kept instead, and reported once with the frame's name.
void keep_write_error(png_structp png, png_const_charp) {
    *static_cast<int*>(png_get_error_ptr(png)) = errno;
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so everything it can jump over is plain data set up before.
// On failure, write_errno holds the system's reason (0 if there was none).
bool encode(std::FILE* file, const std::uint16_t* pixels, int& write_errno) {
    write_errno = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write_errno, keep_write_error,
                                              ignore_warning);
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
    // The frame appears under its name only once it is whole.
    const auto target = find_output_target(path, error);
    auto pending = target ? PendingFile::for_output(*target, error) : std::nullopt;
    if (!pending) {
        return false;
    }
    std::FILE* file = std::fopen(pending->path().c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // One buffer for the whole file: a few large writes instead of four per compressed chunk.
    std::array<char, 1 << 16> buffer;
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    int write_errno = 0;
    const bool encoded = encode(file, pixels, write_errno);
    const bool closed = std::fclose(file) == 0;
    if (!closed && write_errno == 0) {
        write_errno = errno;
    }
    if (!encoded || !closed) {
        error = "cannot write " + path + ": " +
                (write_errno != 0 ? std::strerror(write_errno) : "PNG encoding failed");
        return false;
    }
    return pending->commit(error);
}
