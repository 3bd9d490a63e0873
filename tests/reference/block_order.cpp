#include "tests/reference/block_order.h"

#include <vector>

namespace reference {

DelayTable fill_delay_table(const std::function<int()>& draw) {
    DelayTable table{};
    int last = 0;
    for (int n = 0; n < kBlocks; ++n) {
        int steps = draw() & 255;
        if (steps == 0) {
            steps = 256;
        }
        // The empty slots in the order the cursor meets them: from the one after the last value
        // round to the last value's own slot (empty only before the first value).
        std::vector<int> empty_in_order;
        for (int i = 1; i <= kBlocks; ++i) {
            const int slot = (last + i) % kBlocks;
            if (table[slot] == 0) {
                empty_in_order.push_back(slot);
            }
        }
        // Going round more than once lands on the same slots again.
        last = empty_in_order[(steps - 1) % empty_in_order.size()];
        table[last] = 1 + 23 * n;
    }
    return table;
}

}  // namespace reference
