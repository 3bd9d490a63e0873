#include "scenes/dissolve.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kTitleStart = 15000;
constexpr std::int32_t kTitleEnd = 30000;
constexpr std::int32_t kDissolveEnd = 24400;
// A block fades from static to the grey of its picture over this many ms, then shows colour.
constexpr std::int32_t kFadeLength = 2048;

}  // namespace

void draw_title_picture(std::int32_t demo_time, const DrawContext& ctx) {
    if (in_window(demo_time, kTitleStart, kTitleEnd)) {
        blit_whole(ctx, Picture::Title, 0, 0);
    }
}

// Reworks the pixels of every unfinished block over the title picture just blitted: fresh
// static before the block's start, then a crossfade from static to four times the picture's
// blue field. Finished blocks draw no random numbers.
void draw_block_dissolve(std::int32_t demo_time, const DrawContext& ctx) {
    if (!in_window(demo_time, kTitleStart, kDissolveEnd)) {
        return;
    }
    ScreenLock lock(ctx.screen);
    const auto& grey = ctx.palette.grey;
    const std::int32_t elapsed = demo_time - kTitleStart;
    for (int y = 0; y < kScreenHeight; ++y) {
        std::uint16_t* row = ctx.pixels + y * ctx.stride();
        const std::int32_t* row_delays = ctx.delays.data() + (y / kBlockSize) * kBlockColumns;
        for (int block_column = 0; block_column < kBlockColumns; ++block_column) {
            const std::int32_t d = elapsed - row_delays[block_column];
            if (d >= kFadeLength) {
                continue;
            }
            std::uint16_t* pixel = row + block_column * kBlockSize;
            if (d <= 0) {
                for (int i = 0; i < kBlockSize; ++i) {
                    pixel[i] = grey[std::rand() & 63];
                }
            } else {
                for (int i = 0; i < kBlockSize; ++i) {
                    const std::int32_t noise = std::rand() & 63;
                    const std::int32_t blue = pixel[i] & 31;
                    pixel[i] = grey[((kFadeLength - 1 - d) * noise + 4 * d * blue) >> 11];
                }
            }
        }
    }
}
