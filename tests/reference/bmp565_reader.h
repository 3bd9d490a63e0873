#pragma once

#include <filesystem>
#include <optional>

#include "tests/reference/image.h"

namespace reference {

// Reads a Windows BMP with 16-bit pixels and BI_BITFIELDS masks 0xF800, 0x07E0, 0x001F, stored
// bottom-up or top-down. Any other file, or none, gives nothing: the demo then draws nothing
// from that picture.
std::optional<Image> read_bmp565(const std::filesystem::path& path);

}  // namespace reference
