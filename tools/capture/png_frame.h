#pragma once

#include <cstdint>
#include <string>

#include "tools/common/rgb565.h"

// Writes a 320x240 RGB565 frame as an 8-bit RGB PNG. Each channel is its field widened by bit
// replication, so the exact 16-bit value can be read back. Returns false with a reason on failure.
// Safe to call from several threads at once, for different files.
bool write_png_frame(const std::string& path, const std::uint16_t* pixels, std::string& error);
