#include "base/block_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Feeds the fill a scripted sequence of draws, repeating its last one.
struct ScriptedDraws {
    std::vector<int> draws;
    std::size_t next = 0;
    int operator()() { return draws[std::min(next++, draws.size() - 1)]; }
};

int slot_of(const BlockDelayTable& table, std::int32_t value) {
    return static_cast<int>(std::find(table.begin(), table.end(), value) - table.begin());
}

void expect_every_value_once(const BlockDelayTable& table) {
    std::vector<std::int32_t> sorted(table.begin(), table.end());
    std::sort(sorted.begin(), sorted.end());
    for (int n = 0; n < kBlockCount; ++n) {
        ASSERT_EQ(sorted[n], 1 + 23 * n) << "value " << n;
    }
}

TEST(BlockDelayTable, RealGeneratorGivesAPermutationOfTheDelays) {
    NoiseGenerator noise;
    expect_every_value_once(fill_block_delay_table(noise));
}

TEST(BlockDelayTable, EachValueLandsOnTheRthEmptySlotAfterThePrevious) {
    // 5, 1 and 3 empty slots on; only the low eight bits of a draw count.
    const BlockDelayTable table = fill_block_delay_table(ScriptedDraws{{5, 1, 256 + 3, 1}});
    EXPECT_EQ(slot_of(table, 1), 5);
    EXPECT_EQ(slot_of(table, 24), 6);
    EXPECT_EQ(slot_of(table, 47), 9);
    EXPECT_EQ(slot_of(table, 70), 10);
    expect_every_value_once(table);
}

TEST(BlockDelayTable, ADrawOfZeroCountsAs256EmptySlots) {
    // The first value lands on slot 256; the next draw of 1 passes slot 256 itself, now full.
    const BlockDelayTable table = fill_block_delay_table(ScriptedDraws{{0, 1}});
    EXPECT_EQ(slot_of(table, 1), 256);
    EXPECT_EQ(slot_of(table, 24), 257);
    expect_every_value_once(table);
    EXPECT_EQ(std::count(table.begin(), table.end(), 0), 0);
}

TEST(BlockDelayTable, LargeDrawsGoRoundTheTableMoreThanOnce) {
    // With few empty slots left, 255 or 256 empty slots mean many turns of the table.
    for (int draw : {255, 0}) {
        const BlockDelayTable table = fill_block_delay_table(ScriptedDraws{{draw}});
        expect_every_value_once(table);
    }
}

TEST(BlockDelayTable, BlockNumbersRunRowByRow) {
    EXPECT_EQ(block_of_pixel(0, 0), 0);
    EXPECT_EQ(block_of_pixel(15, 15), 0);
    EXPECT_EQ(block_of_pixel(16, 0), 1);
    EXPECT_EQ(block_of_pixel(0, 16), 20);
    EXPECT_EQ(block_of_pixel(319, 239), 299);
}

}  // namespace
