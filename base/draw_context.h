#pragma once

#include <SDL.h>

#include <cstdint>

#include "base/block_table.h"
#include "base/colours.h"
#include "base/noise_generator.h"
#include "base/pictures.h"
#include "base/screen_format.h"
#include "base/timeline.h"

// Everything a layer may look at besides the demo time. The screen keeps every pixel from frame
// to frame: what a layer needs of earlier frames is what the screen still holds.
struct DrawContext {
    SDL_Surface* screen;
    const PictureSet& pictures;
    const BlockDelayTable& delays;
    const Palette& palette;
    // The one source of noise: the block table took its first numbers, the noise layers take
    // the rest in the order they draw.
    NoiseGenerator& noise;
};

// A moving edge advances one pixel every 8 ms from its start.
inline constexpr std::int32_t edge_steps(std::int32_t demo_time, std::int32_t start) {
    return (demo_time - start) >> 3;
}

// The screen's pixels, for the layers that write them directly. SDL promises the pixel pointer
// only while the surface is locked, so the pointer is handed out by the lock alone.
class ScreenLock {
  public:
    explicit ScreenLock(SDL_Surface* screen)
        : screen_(screen), locked_(SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) == 0) {}
    ~ScreenLock() {
        if (locked_) {
            SDL_UnlockSurface(screen_);
        }
    }
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    // Row y of the screen; rows are stride() pixels apart.
    std::uint16_t* row(int y) const { return pixels() + y * stride(); }
    std::uint16_t* pixels() const { return static_cast<std::uint16_t*>(screen_->pixels); }
    int stride() const { return screen_->pitch / 2; }

  private:
    SDL_Surface* screen_;
    bool locked_;
};

// A fill of the screen, clipped by SDL. A zero width or height draws nothing.
inline void fill(const DrawContext& ctx, int x, int y, int width, int height,
                 std::uint16_t colour) {
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                  static_cast<Uint16>(height)};
    SDL_FillRect(ctx.screen, &rect, colour);
}

// Copies part of a picture to (x, y) on the screen. SDL clips it and refuses a missing picture.
inline void blit_part(const DrawContext& ctx, SDL_Surface* picture, SDL_Rect part, int x, int y) {
    if (picture == nullptr) {
        return;
    }
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(picture, &part, ctx.screen, &at);
}

// Copies a whole picture to (x, y) on the screen.
inline void blit_whole(const DrawContext& ctx, Picture role, int x, int y) {
    SDL_Surface* picture = ctx.pictures[role];
    if (picture == nullptr) {
        return;
    }
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(picture, nullptr, ctx.screen, &at);
}
