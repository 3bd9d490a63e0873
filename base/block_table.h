#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/noise_generator.h"
#include "base/screen_format.h"

// The screen is a grid of blocks of 16 x 16 pixels, numbered row by row.
inline constexpr int kBlockSize = 16;
inline constexpr int kBlockColumns = kScreenWidth / kBlockSize;
inline constexpr int kBlockRows = kScreenHeight / kBlockSize;
static_assert(kBlockColumns * kBlockSize == kScreenWidth &&
                  kBlockRows * kBlockSize == kScreenHeight,
              "the blocks must tile the screen");
inline constexpr int kBlockCount = kBlockColumns * kBlockRows;

inline constexpr int block_of_pixel(int x, int y) {
    return (y / kBlockSize) * kBlockColumns + x / kBlockSize;
}

// Each block's start time in the dissolve and the tile swap: the values 1, 24, 47, ..., 6878
// (1 + 23 n), each in a slot chosen at random.
using BlockDelayTable = std::array<std::int32_t, kBlockCount>;

inline constexpr std::int32_t kFirstDelay = 1;
inline constexpr std::int32_t kDelayStep = 23;

// Fills the table with one draw per value. Each value lands on the r-th empty slot after the
// previous value's slot, counting cyclically, with r = draw & 255; a draw of 0 counts as 256 so
// that no value is lost.
BlockDelayTable fill_block_delay_table(const std::function<int()>& draw);

// The demo's fill: the generator's first 300 numbers, before any noise.
inline BlockDelayTable fill_block_delay_table(NoiseGenerator& noise) {
    return fill_block_delay_table([&noise] { return static_cast<int>(noise.next()); });
}
