/*
 * Encodes one tiny 16-bit picture in both row orders and checks the bytes at fixed offsets,
 * headers first, then pixels and padding. Two little-endian readers pull the fields straight out
 * of the byte vector, so no BMP decoder is involved.
 */
#include "tools/common/bmp565.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The top byte becomes unsigned before its shift, since 0x80 or more moved up 24 bits would not
// fit in an int.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

// A 3-pixel row is 6 bytes and must be padded to 8; bottom-up files store the last row first
// under a positive height, top-down files the first row first under a negative one.
TEST(Bmp565, OddWidthRowsArePaddedAndStoredInTheirOrder) {
    const Picture565 picture{3, 2, {0x1111, 0x2222, 0x3333, 0xAAAA, 0xBBBB, 0xCCCC}};
    const std::vector<uint16_t> top_row = {0x1111, 0x2222, 0x3333};
    const std::vector<uint16_t> bottom_row = {0xAAAA, 0xBBBB, 0xCCCC};
    struct Case {
        RowOrder order;
        uint32_t height_field;
        std::vector<uint16_t> stored_rows[2];
    };
    // 0u - 2u wraps to 0xFFFFFFFE, the bits of -2 in a signed 32-bit height field.
    const Case cases[] = {
        {RowOrder::BottomUp, 2u, {bottom_row, top_row}},
        {RowOrder::TopDown, 0u - 2u, {top_row, bottom_row}},
    };
    for (const Case& c : cases) {
        const bool top_down = c.order == RowOrder::TopDown;
        const std::vector<uint8_t> bytes = encode_bmp565(picture, c.order);

        // File header, info header and three 4-byte colour masks put the pixels at byte 66; two
        // padded rows bring the file to 82 bytes.
        constexpr size_t kPixels = 14 + 40 + 12;
        ASSERT_EQ(bytes.size(), kPixels + 2 * 8) << "top-down " << top_down;
        EXPECT_EQ(read32(bytes, 2), bytes.size());
        EXPECT_EQ(read32(bytes, 10), kPixels);
        EXPECT_EQ(read32(bytes, 14), 40u);
        EXPECT_EQ(read32(bytes, 18), 3u);
        EXPECT_EQ(read32(bytes, 22), c.height_field) << "top-down " << top_down;
        EXPECT_EQ(read16(bytes, 28), 16);
        EXPECT_EQ(read32(bytes, 30), 3u);  // BI_BITFIELDS
        EXPECT_EQ(read32(bytes, 34), 2u * 8);
        EXPECT_EQ(read32(bytes, 54), 0xF800u);
        EXPECT_EQ(read32(bytes, 58), 0x07E0u);
        EXPECT_EQ(read32(bytes, 62), 0x001Fu);

        for (size_t row = 0; row < 2; ++row) {
            const size_t start = kPixels + row * 8;
            for (size_t x = 0; x < 3; ++x) {
                EXPECT_EQ(read16(bytes, start + 2 * x), c.stored_rows[row][x])
                    << "top-down " << top_down << " row " << row << " x " << x;
            }
            // Three pixels end at byte 6 of the row, so this reads the two bytes that fill it up
            // to 8.
            EXPECT_EQ(read16(bytes, start + 6), 0) << "padding of row " << row;
        }
    }
}
