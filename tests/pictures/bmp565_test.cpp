/*
 * Encodes one tiny picture with distinct pixel values and checks the resulting bytes by offset,
 * headers first and then each stored row, so swapped rows, columns or bytes would show.
 */
#include "bmp565.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Lowest byte first; the top byte is cast before its shift because a promoted int could overflow
// from 0x80 up.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

// A 3-pixel row is 6 bytes and must be padded to 8; rows are stored from the bottom up.
TEST(Bmp565, OddWidthRowsArePaddedAndStoredBottomUp) {
    const Picture565 picture{3, 2, {0x1111, 0x2222, 0x3333, 0xAAAA, 0xBBBB, 0xCCCC}};
    const std::vector<uint8_t> bytes = encode_bmp565(picture);

    // File header, info header and three 4-byte colour masks: pixels start at 66, so the whole
    // file is 66 + 16 = 82 bytes.
    constexpr size_t kPixels = 14 + 40 + 12;
    ASSERT_EQ(bytes.size(), kPixels + 2 * 8);
    EXPECT_EQ(read32(bytes, 2), bytes.size());
    EXPECT_EQ(read32(bytes, 10), kPixels);
    EXPECT_EQ(read32(bytes, 14), 40u);
    EXPECT_EQ(read32(bytes, 18), 3u);
    EXPECT_EQ(read32(bytes, 22), 2u);
    EXPECT_EQ(read16(bytes, 28), 16);
    EXPECT_EQ(read32(bytes, 30), 3u);  // BI_BITFIELDS
    EXPECT_EQ(read32(bytes, 54), 0xF800u);
    EXPECT_EQ(read32(bytes, 58), 0x07E0u);
    EXPECT_EQ(read32(bytes, 62), 0x001Fu);

    // In file order, so the picture's last row comes first.
    const std::vector<uint16_t> stored_rows[2] = {{0xAAAA, 0xBBBB, 0xCCCC},
                                                  {0x1111, 0x2222, 0x3333}};
    for (size_t row = 0; row < 2; ++row) {
        const size_t start = kPixels + row * 8;
        for (size_t x = 0; x < 3; ++x) {
            EXPECT_EQ(read16(bytes, start + 2 * x), stored_rows[row][x])
                << "row " << row << " x " << x;
        }
        // Three pixels fill bytes 0 to 5; the two left over must be zero.
        EXPECT_EQ(read16(bytes, start + 6), 0) << "padding of row " << row;
    }
}
