#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A frame that write_png_frame wrote, back in 5-6-5, decoded by libpng (a decoder of its own, so
// reading back also checks the writer's files). Nothing, with a reason, if the file is missing,
// unreadable, not 320x240, or has a channel that is not a 5- or 6-bit field widened by bit
// replication.
std::optional<std::vector<std::uint16_t>> read_png_frame(const std::string& path,
                                                         std::string& error);
