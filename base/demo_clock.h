#pragma once

#include <SDL.h>

#include <cstdint>

#include "base/timeline.h"

// The demo time is at the music's start when the music starts, so the clock base sits that
// many ms before the moment.
inline constexpr Uint32 clock_base_at(Uint32 ticks_at_music_start) {
    return ticks_at_music_start - static_cast<Uint32>(timeline::kMusicStart);
}

// The demo time by the wall clock alone, at `ticks` from the clock base. Unsigned subtraction
// first, then the signed view: right even when the tick counter wraps.
inline constexpr std::int32_t wall_demo_time(Uint32 ticks, Uint32 clock_base) {
    return static_cast<std::int32_t>(ticks - clock_base);
}
