#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/screen_format.h"

// Writes a 320x240 RGB565 frame as an 8-bit RGB PNG to each of `paths` (equal frames of a
// capture, encoded once). Each channel is its field widened by bit replication, so the exact
// 16-bit value can be read back. Adds the bytes written to `bytes`; returns false with a reason on
// the first failure. Safe to call from several threads at once, for different files.
bool write_png_frame(const std::vector<std::string>& paths, const std::uint16_t* pixels,
                     std::uintmax_t& bytes, std::string& error);
