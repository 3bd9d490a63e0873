#include "base/picture_file_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/bmp_size_check.h"
#include "base/data_file.h"

namespace {

// Why a BMP header's size is refused, or empty. Anything that is not a BMP header is left to
// the loader, which says why it cannot read it.
std::string size_refusal(const Uint8 (&header)[30]) {
    if (header[0] != 'B' || header[1] != 'M') {
        return {};
    }
    const auto u16 = [&](int at) { return std::uint32_t{header[at]} | header[at + 1] << 8; };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    const bool old_header = u32(14) == 12;  // 16-bit width and height
    // Later headers hold signed 32-bit sizes; a negative height means rows run top-down.
    const auto size_at = [&](int old_at, int at) {
        return old_header ? std::int64_t{u16(old_at)} : std::int64_t{std::int32_t(u32(at))};
    };
    const std::int64_t width = std::llabs(size_at(18, 18));
    const std::int64_t height = std::llabs(size_at(20, 22));
    const std::int64_t bits = old_header ? u16(24) : u16(28);
    // Pictures of fewer than 8 bits a pixel are widened to one byte a pixel.
    const std::int64_t bytes = width * height * std::max<std::int64_t>(1, (bits + 7) / 8);
    if (width <= kMaxPictureSide && height <= kMaxPictureSide && bytes <= kMaxPictureBytes) {
        return {};
    }
    return "its header claims " + std::to_string(width) + "x" + std::to_string(height) + " at " +
           std::to_string(bits) + " bits a pixel, more than any picture here can be (at most " +
           std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) + ")";
}

}  // namespace

SDL_RWops* open_picture_file(const char* path, std::string& refusal) {
    const int fd = open_data_file(path, refusal);
    if (fd < 0) {
        return nullptr;
    }
    Uint8 header[30] = {};
    if (pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
        refusal = size_refusal(header);
    }
    std::FILE* file = refusal.empty() ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, 1);
    if (stream == nullptr) {
        std::fclose(file);
        refusal = SDL_GetError();
        return nullptr;
    }
    if (!bmp_rows_fit_in_file(stream)) {
        SDL_RWclose(stream);
        refusal = "its pixel rows run past the end of the file";
        return nullptr;
    }
    return stream;
}
