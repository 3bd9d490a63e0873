#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/rgb565.h"

// Writes a 320x240 RGB565 frame as an 8-bit RGB PNG under each of the paths, encoded once; each
// file appears under its name only once it is whole. Each channel is its field widened by bit
// replication, so the exact 16-bit value can be read back. Adds the bytes written to `bytes`;
// returns false with a reason on failure. Safe to call from several threads at once, for
// different files.
bool write_png_frame(const std::vector<std::string>& paths, const std::uint16_t* pixels,
                     std::uintmax_t& bytes, std::string& error);
