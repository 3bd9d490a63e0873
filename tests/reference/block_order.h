#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace reference {

inline constexpr int kBlocks = 300;
using DelayTable = std::array<std::int32_t, kBlocks>;

// The block delay table: the values 1, 24, ..., 6878 in turn, each placed r empty slots after the
// previous value's slot (counting round the table), r = draw() & 255, where r = 0 means 256.
DelayTable fill_delay_table(const std::function<int()>& draw);

}  // namespace reference
