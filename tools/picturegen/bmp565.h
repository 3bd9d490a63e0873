#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture in the screen's own layout: red in bits 15-11, green 10-5, blue 4-0.
struct Picture565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // row by row from the top
};

// The bytes of a 16-bit Windows BMP: a 40-byte info header with BI_BITFIELDS and the three
// 5-6-5 masks, rows stored bottom-up and padded to four bytes. The demo loads these without
// conversion, so every blit from them is a plain copy.
std::vector<uint8_t> encode_bmp565(const Picture565& picture);

// Writes the encoded picture; false if the file cannot be written.
bool write_bmp565(const std::string& path, const Picture565& picture);
