#include "scenes/drops.h"

namespace {

// Until the full spread the drops draw apart from a common start row; from then on each sits at
// its full phase.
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

std::uint16_t map(const SDL_PixelFormat* format, Rgb colour) {
    return static_cast<std::uint16_t>(SDL_MapRGB(format, static_cast<Uint8>(colour.r),
                                                 static_cast<Uint8>(colour.g),
                                                 static_cast<Uint8>(colour.b)));
}

// A drop on the band's last row reaches one row below the screen; those pixels are dropped.
void put(const ScreenLock& lock, int x, int y, std::uint16_t colour) {
    if (y < kScreenHeight) {
        lock.row(y)[x] = colour;
    }
}

}  // namespace

DropColours drop_colours(int drop) {
    const int a = drop & 63;
    const int g = drop & 15;
    return {{157 - a, 52 - g, 127 - a}, {155 - a, 51 - g, 125 - a}};
}

void map_drop_colours(const SDL_PixelFormat* format, Palette& palette) {
    for (int k = 0; k < kDropCount; ++k) {
        const DropColours colours = drop_colours(k);
        palette.drop_main[k] = map(format, colours.main);
        palette.drop_edge[k] = map(format, colours.edge);
    }
}

void draw_drops(std::int32_t demo_time, const DrawContext& ctx) {
    const ScreenLock lock(ctx.screen);
    const std::int32_t elapsed = demo_time - timeline::kDrops.start;
    const std::int32_t fall = elapsed / 5;
    const std::int32_t spread = demo_time < timeline::kDropsFullSpread ? elapsed : kFullSpread;
    for (int k = 0; k < kDropCount; ++k) {
        const int row = kBandTopRow + (fall + ((spread * drop_phase(k)) >> 11)) % kBandRows;
        const int column = kBandLeftColumn + drop_column_offset(k);
        const std::uint16_t main = ctx.palette.drop_main[k];
        const std::uint16_t edge = ctx.palette.drop_edge[k];
        // A plus in the main colour with its corners in the edge colour, in this order, so
        // overlapping drops cover each other the same way on every frame.
        put(lock, column, row, main);
        put(lock, column, row + 1, main);
        put(lock, column, row - 1, main);
        put(lock, column + 1, row + 1, edge);
        put(lock, column + 1, row, main);
        put(lock, column - 1, row, main);
        put(lock, column - 1, row - 1, edge);
        put(lock, column - 1, row + 1, edge);
        put(lock, column + 1, row - 1, edge);
    }
}
