#include "scenes/tile_swap.h"

namespace {

constexpr std::int32_t kSwapStart = 30600;
constexpr std::int32_t kSwapEnd = 34400;

}  // namespace

// The blocks switch in the dissolve's order at half its speed; the comparison is strict, so a
// block switches one millisecond after its halved delay.
void draw_tile_swap(std::int32_t demo_time, const DrawContext& ctx) {
    if (!in_window(demo_time, kSwapStart, kSwapEnd)) {
        return;
    }
    for (int block = 0; block < kBlockCount; ++block) {
        const bool switched = demo_time - kSwapStart - (ctx.delays[block] >> 1) > 0;
        SDL_Surface* picture = ctx.pictures[switched ? Picture::Landscape : Picture::Title];
        const Sint16 x = static_cast<Sint16>(kBlockSize * (block % kBlockColumns));
        const Sint16 y = static_cast<Sint16>(kBlockSize * (block / kBlockColumns));
        blit_part(ctx, picture, SDL_Rect{x, y, kBlockSize, kBlockSize}, x, y);
    }
}
