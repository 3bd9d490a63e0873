/*
 * Lays out a 16-bit BMP in a byte vector: file header, info header, colour masks, then the pixel
 * rows. write_bmp565() saves exactly what encode_bmp565() returns. Numbers go through put16() and
 * put32(), low byte first, so the result does not depend on the machine's byte order.
 */
#include "tools/common/bmp565.h"

#include <fstream>

#include "base/screen_format.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaskBytes = 12;
constexpr uint32_t kBitfields = 3;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

// The picture must hold at least width * height pixels, as the row loop indexes them without a
// check.
std::vector<uint8_t> encode_bmp565(const Picture565& picture, RowOrder order) {
    const auto width = static_cast<uint32_t>(picture.width);
    const auto height = static_cast<uint32_t>(picture.height);
    // Rounds up to a multiple of four: a width of 3 needs 6 bytes and is stored as 8.
    const uint32_t row_bytes = (width * 2 + 3) & ~3u;
    const uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize + kMaskBytes;
    const uint32_t image_bytes = row_bytes * height;

    std::vector<uint8_t> out;
    out.reserve(pixel_offset + image_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, pixel_offset + image_bytes);
    put32(out, 0);  // reserved
    put32(out, pixel_offset);

    put32(out, kInfoHeaderSize);
    put32(out, width);
    // Unsigned wraparound yields the bit pattern of the negative height: 240 becomes 0xFFFFFF10.
    put32(out, order == RowOrder::TopDown ? 0u - height : height);
    put16(out, 1);  // planes
    put16(out, kScreenBitsPerPixel);
    put32(out, kBitfields);
    put32(out, image_bytes);
    // The unit is pixels per metre: 72 / 0.0254 is about 2835.
    put32(out, 2835);  // 72 dpi, both ways
    put32(out, 2835);
    put32(out, 0);  // colours used
    put32(out, 0);  // important colours
    put32(out, kRedMask);
    put32(out, kGreenMask);
    put32(out, kBlueMask);

    for (uint32_t i = 0; i < height; ++i) {
        // Pixels are held top row first, so a bottom-up file begins with row height - 1.
        const uint32_t row = order == RowOrder::TopDown ? i : height - 1 - i;
        for (uint32_t x = 0; x < width; ++x) {
            put16(out, picture.pixels[row * width + x]);
        }
        for (uint32_t pad = width * 2; pad < row_bytes; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

bool write_bmp565(const std::string& path, const Picture565& picture, RowOrder order) {
    const std::vector<uint8_t> bytes = encode_bmp565(picture, order);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
