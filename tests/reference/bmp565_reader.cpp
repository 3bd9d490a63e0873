/*
 * Decodes a 16-bit BMP, read whole into memory, into an Image whose first row is the top one. Two
 * little-endian helpers pick the fields out of the bytes. They check no bounds themselves, so the
 * reader compares the file size with what it is about to read first.
 */
#include "tests/reference/bmp565_reader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace reference {

namespace {

std::uint32_t u16_at(const std::string& bytes, std::size_t at) {
    // The cast to an unsigned byte comes first because char may be signed: 0xF8 would otherwise
    // widen to a negative int and set all the upper bits.
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    return u16_at(bytes, at) | u16_at(bytes, at + 2) << 16;
}

}  // namespace

std::optional<Image> read_bmp565(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // File header (14 bytes), then an info header of at least 40 bytes; the three colour masks
    // sit right after the first 40 bytes of the info header in every header version.
    constexpr std::size_t kMasksAt = 14 + 40;
    // Requires 66 bytes, enough for every header and mask read below.
    if (bytes.size() < kMasksAt + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    const std::uint32_t pixels_at = u32_at(bytes, 10);
    const std::uint32_t info_size = u32_at(bytes, 14);
    const auto width = static_cast<std::int32_t>(u32_at(bytes, 18));
    const auto stored_height = static_cast<std::int32_t>(u32_at(bytes, 22));
    const std::uint32_t bits = u16_at(bytes, 28);
    const std::uint32_t compression = u32_at(bytes, 30);
    constexpr std::uint32_t kBitfields = 3;
    if (info_size < 40 || bits != 16 || compression != kBitfields || width <= 0 ||
        stored_height == 0 || u32_at(bytes, kMasksAt) != 0xF800 ||
        u32_at(bytes, kMasksAt + 4) != 0x07E0 || u32_at(bytes, kMasksAt + 8) != 0x001F) {
        return std::nullopt;
    }
    const bool bottom_up = stored_height > 0;
    const int height = std::abs(stored_height);
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 6 bytes and takes 8.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
    if (bytes.size() < pixels_at + row_bytes * height) {
        return std::nullopt;
    }
    Image image{width, height,
                std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // A positive stored height means the bottom row comes first: with height 240, y = 0 reads
        // stored row 239.
        const int stored_row = bottom_up ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            image.at(x, y) = static_cast<std::uint16_t>(
                u16_at(bytes, pixels_at + stored_row * row_bytes + 2 * x));
        }
    }
    return image;
}

}  // namespace reference
