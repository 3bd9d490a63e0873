#include "base/picture_file_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/data_file.h"

namespace {

// The largest picture accepted, each way. Every picture the demo shows is at most the 320x240
// screen; 4096 leaves room for any picture made for a desktop display (a 4K screen is 3840
// wide) while a whole picture stays within 4096 x 4096 x 4 bytes = 64 MB.
constexpr std::int64_t kMaxPictureSide = 4096;
constexpr std::int64_t kMaxPictureBytes = kMaxPictureSide * kMaxPictureSide * 4;

// A BMP file's first bytes: the file header and the start of the picture header.
constexpr std::size_t kPictureHeaderAt = 14;   // its size first
constexpr std::size_t kOldSizeFieldsEnd = 26;  // through the bits a pixel, in the 12-byte header
constexpr std::size_t kSizeFieldsEnd = 30;     // through the bits a pixel
constexpr std::size_t kHeaderBytes = 34;       // through the compression
using HeaderBytes = Uint8[kHeaderBytes];

// Why a picture with these first `length` bytes is refused, or empty. Anything that is not a BMP
// header is left to the loader, which says why it cannot read it.
std::string header_refusal(const HeaderBytes& header, std::size_t length, std::int64_t file_size) {
    if (length < 2 || header[0] != 'B' || header[1] != 'M') {
        return {};
    }
    const auto u16 = [&](int at) { return std::uint32_t{header[at]} | header[at + 1] << 8; };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    // A file cut inside the fields looked at here is no picture; the loader would read the
    // missing sizes as whatever its reads left behind.
    const bool old_header = length >= kPictureHeaderAt + 4 && u32(14) == 12;  // 16-bit sizes
    if (length < (old_header ? kOldSizeFieldsEnd : kSizeFieldsEnd)) {
        return "its header is cut short";
    }
    // Later headers hold signed 32-bit sizes; a negative height means rows run top-down.
    const auto size_at = [&](int old_at, int at) {
        return old_header ? std::int64_t{u16(old_at)} : std::int64_t{std::int32_t(u32(at))};
    };
    const std::int64_t width = size_at(18, 18);
    const std::int64_t height = size_at(20, 22);
    const std::int64_t bits = old_header ? u16(24) : u16(28);

    // Pictures of fewer than 8 bits a pixel are widened to one byte a pixel. The sides are
    // checked first: two 32-bit sides and 65535 bits a pixel overflow any product of them.
    const auto bytes = [&] {
        return std::llabs(width) * std::llabs(height) * std::max<std::int64_t>(1, (bits + 7) / 8);
    };
    if (std::llabs(width) > kMaxPictureSide || std::llabs(height) > kMaxPictureSide ||
        bytes() > kMaxPictureBytes) {
        return "its header claims " + std::to_string(std::llabs(width)) + "x" +
               std::to_string(std::llabs(height)) + " at " + std::to_string(bits) +
               " bits a pixel, more than any picture here can be (at most " +
               std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) + ")";
    }

    if (length < kHeaderBytes) {
        return {};
    }
    const std::uint32_t compression = old_header ? 0 : u32(30);
    const bool run_length = compression == 1 || compression == 2;
    if (run_length || width <= 0 || bits == 0) {
        return {};
    }
    // Rows are padded to whole 4-byte words; the loader forgives a last row without its padding.
    const std::int64_t row_bytes = (width * bits + 31) / 32 * 4;
    const std::int64_t last_row_bytes = (width * bits + 7) / 8;
    const std::int64_t pixels_at = u32(10);
    if (row_bytes * (std::llabs(height) - 1) + last_row_bytes > file_size - pixels_at) {
        return "its pixel rows run past the end of the file";
    }
    return {};
}

}  // namespace

SDL_RWops* open_picture_file(const char* path, std::string& refusal) {
    const int fd = open_data_file(path, refusal);
    if (fd < 0) {
        return nullptr;
    }
    HeaderBytes header = {};
    const ssize_t length = pread(fd, header, sizeof header, 0);
    struct stat info {};
    const std::int64_t file_size =
        fstat(fd, &info) == 0 ? info.st_size : std::numeric_limits<std::int64_t>::max();
    refusal = header_refusal(header, length > 0 ? static_cast<std::size_t>(length) : 0, file_size);
    std::FILE* file = refusal.empty() ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, 1);
    if (stream == nullptr) {
        std::fclose(file);
        refusal = SDL_GetError();
    }
    return stream;
}
