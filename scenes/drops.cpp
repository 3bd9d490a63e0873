#include "scenes/drops.h"

namespace {

constexpr std::int32_t kDropsStart = 34400;
constexpr std::int32_t kDropsEnd = 65832;
// Until this time the drops draw apart from a common start row; from it on each sits at its
// full phase.
constexpr std::int32_t kFullSpreadFrom = 35448;
constexpr std::int32_t kFullSpread = 2048;

constexpr int kBandTopRow = 112;
constexpr int kBandLeftColumn = 122;
constexpr int kBandRows = 128;

// Every drop has its own phase; the 128 phases are all different.
constexpr int drop_phase(int k) {
    return (k ^ 0x54) & 0x7F;
}

// Each of the 64 column offsets belongs to exactly two drops.
constexpr int drop_column_offset(int k) {
    return (((k ^ 0x38) * (5 - k)) >> 1) & 0x3F;
}

void put(const DrawContext& ctx, int x, int y, std::uint16_t colour) {
    // A drop on the band's last row reaches one row below the screen; those pixels are dropped.
    if (y < kScreenHeight) {
        ctx.pixels[y * ctx.stride() + x] = colour;
    }
}

}  // namespace

DropColours drop_colours(int drop) {
    const int a = drop & 63;
    const int g = drop & 15;
    return {{157 - a, 52 - g, 127 - a}, {155 - a, 51 - g, 125 - a}};
}

void draw_drops(std::int32_t demo_time, const DrawContext& ctx) {
    if (!in_window(demo_time, kDropsStart, kDropsEnd)) {
        return;
    }
    ScreenLock lock(ctx.screen);
    const std::int32_t elapsed = demo_time - kDropsStart;
    const std::int32_t fall = elapsed / 5;
    const std::int32_t spread = demo_time < kFullSpreadFrom ? elapsed : kFullSpread;
    for (int k = 0; k < kDropCount; ++k) {
        const int row = kBandTopRow + (fall + ((spread * drop_phase(k)) >> 11)) % kBandRows;
        const int column = kBandLeftColumn + drop_column_offset(k);
        const std::uint16_t main = ctx.palette.drop_main[k];
        const std::uint16_t edge = ctx.palette.drop_edge[k];
        // A plus in the main colour with its corners in the edge colour, in this order, so
        // overlapping drops cover each other the same way on every frame.
        put(ctx, column, row, main);
        put(ctx, column, row + 1, main);
        put(ctx, column, row - 1, main);
        put(ctx, column + 1, row + 1, edge);
        put(ctx, column + 1, row, main);
        put(ctx, column - 1, row, main);
        put(ctx, column - 1, row - 1, edge);
        put(ctx, column - 1, row + 1, edge);
        put(ctx, column + 1, row - 1, edge);
    }
}
