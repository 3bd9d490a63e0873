#include "base/block_table.h"

BlockDelayTable fill_block_delay_table(const std::function<int()>& draw) {
    BlockDelayTable table{};
    int cursor = 0;
    for (int n = 0; n < kBlockCount; ++n) {
        int empty_slots_to_pass = draw() & 255;
        if (empty_slots_to_pass == 0) {
            empty_slots_to_pass = 256;
        }
        // At least one slot is empty while values remain, so this always stops.
        while (empty_slots_to_pass > 0) {
            cursor = (cursor + 1) % kBlockCount;
            if (table[cursor] == 0) {
                --empty_slots_to_pass;
            }
        }
        table[cursor] = kFirstDelay + kDelayStep * n;
    }
    return table;
}
