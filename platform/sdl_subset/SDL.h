#pragma once

// The part of SDL 1.2 that the demo calls, for the machines that have no SDL of their own to
// give it: the web page (emscripten's SDL 1.2 emulation keeps every surface as a 32-bit canvas
// and draws blits through the canvas, so it cannot hold the demo's 5-6-5 screen pixel for pixel)
// and the GP2X console, whose program is static and brings everything it calls. Surfaces are
// plain memory in SDL 1.2's own layout; SDL's rules (clipping, colour mapping, BMP loading) are
// written once, in sdl_subset.cpp. Each of those platforms adds what is its own: the clock
// (SDL_GetTicks) and the joystick (SDL_JoystickOpen), in platform/web/web_sdl.cpp and
// platform/gp2x/clock_and_buttons.cpp. Neither has events to queue: each asks its own inputs
// whether the viewer asked to end (platform::viewer_asked_to_end).

#include <cstdint>
#include <cstdio>

using Uint8 = std::uint8_t;
using Uint16 = std::uint16_t;
using Uint32 = std::uint32_t;
using Sint16 = std::int16_t;
using Sint64 = std::int64_t;

inline constexpr Uint32 SDL_INIT_AUDIO = 0x10;
inline constexpr Uint32 SDL_INIT_VIDEO = 0x20;
inline constexpr Uint32 SDL_INIT_JOYSTICK = 0x200;
inline constexpr Uint32 SDL_FULLSCREEN = 0x80000000;
inline constexpr int SDL_DISABLE = 0;

// SDL 1.2's rectangle: a signed 16-bit corner and an unsigned 16-bit size.
struct SDL_Rect {
    Sint16 x, y;
    Uint16 w, h;
};

struct SDL_PixelFormat {
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    Uint8 Rloss, Gloss, Bloss;
    Uint8 Rshift, Gshift, Bshift;
    Uint32 Rmask, Gmask, Bmask;
};

struct SDL_Surface {
    Uint32 flags;
    SDL_PixelFormat* format;
    int w, h;
    Uint16 pitch;
    void* pixels;
    SDL_Rect clip_rect;
};

// These surfaces are plain memory: none needs a lock.
#define SDL_MUSTLOCK(surface) ((void)(surface), false)

// A stream, as in SDL 1.2: its operations are called through the macros below.
struct SDL_RWops {
    int (*seek)(SDL_RWops* context, int offset, int whence);
    int (*read)(SDL_RWops* context, void* ptr, int size, int maxnum);
    int (*close)(SDL_RWops* context);
    void* file;
};

inline constexpr int RW_SEEK_SET = 0;
inline constexpr int RW_SEEK_CUR = 1;
inline constexpr int RW_SEEK_END = 2;
#define SDL_RWseek(ctx, offset, whence) (ctx)->seek(ctx, offset, whence)
#define SDL_RWread(ctx, ptr, size, n) (ctx)->read(ctx, ptr, size, n)
#define SDL_RWclose(ctx) (ctx)->close(ctx)

struct SDL_Joystick;

int SDL_Init(Uint32 flags);
int SDL_ShowCursor(int toggle);
const char* SDL_GetError();
// Sets what SDL_GetError says; always -1. (SDL 1.2's takes a format; this one a plain text.)
int SDL_SetError(const char* text);

// The platform's own: milliseconds since the first call, and joystick 0 (null when there is
// none; its buttons reach the queue through the platform's platform::poll_event).
Uint32 SDL_GetTicks();
SDL_Joystick* SDL_JoystickOpen(int index);

// The screen: a software surface in 5-6-5, black, which the platform's platform::show_frame
// copies to the display. Only 16 bits per pixel.
SDL_Surface* SDL_SetVideoMode(int width, int height, int bits_per_pixel, Uint32 flags);
void SDL_FreeSurface(SDL_Surface* surface);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b);
int SDL_FillRect(SDL_Surface* surface, SDL_Rect* rect, Uint32 colour);
int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* source_rect, SDL_Surface* target,
                  SDL_Rect* target_rect);

SDL_RWops* SDL_RWFromFP(std::FILE* file, int autoclose);
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* stream, int free_stream);
