#pragma once

#include <SDL.h>

#include <cstdint>

#include "shell/block_table.h"
#include "shell/colours.h"
#include "shell/pictures.h"

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;
inline constexpr std::uint16_t kWhite = 0xFFFF;
inline constexpr std::uint16_t kBlack = 0;

// Everything a layer may look at besides the demo time. The screen keeps every pixel from frame
// to frame: what a layer needs of earlier frames is what the screen still holds.
struct DrawContext {
    SDL_Surface* screen;
    std::uint16_t* pixels;  // the screen's pixels, read at the top of every frame
    const PictureSet& pictures;
    const BlockDelayTable& delays;
    const Palette& palette;

    // Pixels from one row to the next.
    int stride() const { return screen->pitch / 2; }
};

// A window of demo time: start included, end excluded.
inline constexpr bool in_window(std::int32_t demo_time, std::int32_t start, std::int32_t end) {
    return demo_time >= start && demo_time < end;
}

// A moving edge advances one pixel every 8 ms from its start.
inline constexpr std::int32_t edge_steps(std::int32_t demo_time, std::int32_t start) {
    return (demo_time - start) >> 3;
}

// Holds the screen locked while a layer writes its pixels directly, on SDL builds that need it.
class ScreenLock {
  public:
    explicit ScreenLock(SDL_Surface* screen) : screen_(SDL_MUSTLOCK(screen) ? screen : nullptr) {
        if (screen_ != nullptr) {
            SDL_LockSurface(screen_);
        }
    }
    ~ScreenLock() {
        if (screen_ != nullptr) {
            SDL_UnlockSurface(screen_);
        }
    }
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

  private:
    SDL_Surface* screen_;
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
