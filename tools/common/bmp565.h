#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of 5-6-5 pixels (base/screen_format.h), row by row from the top.
struct Picture565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
};

// The order rows are stored in the file. The tools write bottom-up, the common layout; test
// fixtures write top-down files too, which a loader must read as well.
enum class RowOrder { BottomUp, TopDown };

// The bytes of a 16-bit Windows BMP: a 40-byte info header with BI_BITFIELDS and the three
// 5-6-5 masks, rows padded to four bytes (a negative height marks top-down rows). The demo
// loads these without conversion, so every blit from them is a plain copy.
std::vector<uint8_t> encode_bmp565(const Picture565& picture, RowOrder order = RowOrder::BottomUp);

// Writes the encoded picture; false if the file cannot be written.
bool write_bmp565(const std::string& path, const Picture565& picture,
                  RowOrder order = RowOrder::BottomUp);
