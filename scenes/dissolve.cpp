#include "scenes/dissolve.h"

#include <array>

namespace {

// A block fades from static to the grey of its picture over this many ms, then shows colour.
constexpr std::int32_t kFadeLength = 2048;

// Pixels [begin, end) of one row that this frame redraws: fresh static when block_time <= 0,
// else one fading block at that block time.
struct Span {
    int begin;
    int end;
    std::int32_t block_time;
};

// The spans of one block row, the same for each of its 16 pixel rows: neighbouring blocks that
// have not started merge into one run of static, each fading block is a span of its own, and
// finished blocks are left out.
struct RowPlan {
    std::array<Span, kBlockColumns> spans;
    int count = 0;
};

RowPlan plan_block_row(const std::int32_t* row_delays, std::int32_t elapsed) {
    RowPlan plan;
    for (int column = 0; column < kBlockColumns; ++column) {
        const std::int32_t d = elapsed - row_delays[column];
        if (d >= kFadeLength) {
            continue;
        }
        const int x = column * kBlockSize;
        Span* last = plan.count > 0 ? &plan.spans[plan.count - 1] : nullptr;
        if (d <= 0 && last != nullptr && last->block_time == 0 && last->end == x) {
            last->end = x + kBlockSize;
        } else {
            plan.spans[plan.count++] = {x, x + kBlockSize, d <= 0 ? 0 : d};
        }
    }
    return plan;
}

void draw_static(std::uint16_t* pixel, const std::uint16_t* end, NoiseGenerator::Run& noise,
                 const std::uint16_t* grey) {
    for (; pixel != end; ++pixel) {
        *pixel = grey[noise.next() & 63u];
    }
}

// v = ((2047 - d) n + 4 d b) >> 11: static n giving way to four times the blue field b. Every
// term is non-negative and below 2^18, so unsigned 32-bit arithmetic gives the same v without
// sign extensions or wide products.
void draw_fade(std::uint16_t* pixel, const std::uint16_t* end, std::int32_t d,
               NoiseGenerator::Run& noise, const std::uint16_t* grey) {
    const auto noise_weight = static_cast<unsigned>(kFadeLength - 1 - d);
    const auto blue_weight = static_cast<unsigned>(4 * d);
    for (; pixel != end; ++pixel) {
        const unsigned n = noise.next() & 63u;
        *pixel = grey[(noise_weight * n + blue_weight * (*pixel & 31u)) >> 11];
    }
}

}  // namespace

void draw_title_picture(std::int32_t, const DrawContext& ctx) {
    blit_whole(ctx, Picture::Title, 0, 0);
}

// Reworks the pixels of every unfinished block over the title picture just blitted: fresh
// static before the block's start, then a crossfade from static to four times the picture's
// blue field. Finished blocks draw no random numbers. The pixels take their random numbers in
// memory order, row by row, left to right.
void draw_block_dissolve(std::int32_t demo_time, const DrawContext& ctx) {
    const ScreenLock lock(ctx.screen);
    const std::int32_t elapsed = demo_time - timeline::kBlockDissolve.start;
    const std::uint16_t* const grey = ctx.palette.grey.data();
    for (int block_row = 0; block_row < kBlockRows; ++block_row) {
        const RowPlan plan = plan_block_row(ctx.delays.data() + block_row * kBlockColumns, elapsed);
        for (int y = block_row * kBlockSize; y < (block_row + 1) * kBlockSize; ++y) {
            std::uint16_t* row = lock.row(y);
            NoiseGenerator::Run noise(ctx.noise, kScreenWidth);
            for (int i = 0; i < plan.count; ++i) {
                const Span& span = plan.spans[i];
                if (span.block_time == 0) {
                    draw_static(row + span.begin, row + span.end, noise, grey);
                } else {
                    draw_fade(row + span.begin, row + span.end, span.block_time, noise, grey);
                }
            }
        }
    }
}
