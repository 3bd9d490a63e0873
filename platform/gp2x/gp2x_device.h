#pragma once

#include <cstdint>

#include "platform/handheld/handheld_device.h"

// The GP2X console, on its bare system (platform/gp2x/) and on its SDL port
// (platform/gp2x_sdl/): Start is joystick button 8 (bit 8 of /dev/GPIO), the menu is
// /usr/gp2x/gp2xmenu, the sound is 4096 samples at 11025 Hz, 371 ms a buffer, and the demo's clock
// is the wall clock from the music's start, the console's own timing.
namespace gp2x {

// The console's own sound format.
inline constexpr platform::AudioFormat kAudio{11025, 4096};

// The largest module the console can hold: a program gets about 23 MB of its 32, and loading a
// module takes about three times its size at its peak (the check reads it whole, libmikmod keeps
// each sample at 16 bits); a module of 6 MB leaves the demo at 17 MB of heap.
inline constexpr std::uint64_t kMaxModuleBytes = 6ull << 20;
inline constexpr platform::AudioFormat kAudioFormats[] = {kAudio};

inline constexpr HandheldDevice kDevice{
    .end_button = 8,
    .menu_folder = "/usr/gp2x",
    .menu_program = "/usr/gp2x/gp2xmenu",
    .audio_formats = kAudioFormats,
    .clock_follows_sound = false,
};

}  // namespace gp2x
