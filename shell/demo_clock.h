#pragma once

#include <SDL.h>

#include <cstdint>

// The demo time is 400 when the music starts, so the clock base sits 400 ms before that moment.
inline constexpr Uint32 kMusicStartTime = 400;

inline constexpr Uint32 clock_base_at(Uint32 ticks_at_music_start) {
    return ticks_at_music_start - kMusicStartTime;
}

// Unsigned subtraction first, then the signed view: right even when the tick counter wraps.
inline constexpr std::int32_t demo_time(Uint32 ticks, Uint32 clock_base) {
    return static_cast<std::int32_t>(ticks - clock_base);
}
