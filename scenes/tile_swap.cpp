#include "scenes/tile_swap.h"

// The blocks switch in the dissolve's order at half its speed; the comparison is strict, so a
// block switches one millisecond after its halved delay.
void draw_tile_swap(std::int32_t demo_time, const DrawContext& ctx) {
    for (int block = 0; block < kBlockCount; ++block) {
        const bool switched = demo_time - timeline::kTileSwap.start - (ctx.delays[block] >> 1) > 0;
        SDL_Surface* picture = ctx.pictures[switched ? Picture::Landscape : Picture::Title];
        const Sint16 x = static_cast<Sint16>(kBlockSize * (block % kBlockColumns));
        const Sint16 y = static_cast<Sint16>(kBlockSize * (block / kBlockColumns));
        blit_part(ctx, picture, SDL_Rect{x, y, kBlockSize, kBlockSize}, x, y);
    }
}
