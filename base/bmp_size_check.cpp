#include "base/bmp_size_check.h"

#include <cstdint>
#include <cstdlib>

bool bmp_rows_fit_in_file(SDL_RWops* stream) {
    Uint8 header[34];
    const Sint64 file_size = SDL_RWseek(stream, 0, RW_SEEK_END);
    const bool read = SDL_RWseek(stream, 0, RW_SEEK_SET) == 0 &&
                      SDL_RWread(stream, header, sizeof header, 1) == 1;
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    if (!read || header[0] != 'B' || header[1] != 'M') {
        return true;  // not a BMP header: the loader says why
    }
    const auto u16 = [&](int at) { return std::uint32_t{header[at]} | header[at + 1] << 8; };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    const std::uint32_t pixels_at = u32(10);
    const bool old_header = u32(14) == 12;  // 16-bit width and height
    // Later headers hold signed 32-bit sizes; a negative height means rows run top-down.
    const auto size_at = [&](int old_at, int at) {
        return old_header ? std::int64_t{u16(old_at)} : std::int64_t{std::int32_t(u32(at))};
    };
    const std::int64_t width = size_at(18, 18);
    const std::int64_t height = size_at(20, 22);
    const std::int64_t bits = old_header ? u16(24) : u16(28);
    const std::uint32_t compression = old_header ? 0 : u32(30);
    const bool run_length = compression == 1 || compression == 2;
    if (run_length || width <= 0 || bits == 0) {
        return true;
    }
    // Rows are padded to whole 4-byte words; the loader forgives a last row without its padding.
    const std::int64_t row_bytes = (width * bits + 31) / 32 * 4;
    const std::int64_t last_row_bytes = (width * bits + 7) / 8;
    return row_bytes * (std::llabs(height) - 1) + last_row_bytes <= file_size - pixels_at;
}
