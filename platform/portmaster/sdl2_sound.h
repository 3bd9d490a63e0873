#pragma once

#include <cstdint>
#include <string>

// The device's sound output through its SDL 2, fed from SDL's audio thread. Free of SDL's
// headers, like sdl2_screen.h.
namespace portmaster {

// Writes `frames` interleaved 16-bit stereo frames into `samples`.
using SoundSource = void (*)(std::int16_t* samples, int frames);

// Opens the device's default output for 16-bit stereo at `rate` with buffers of `buffer_frames`
// (SDL converts where the device wants another format) and starts calling `source` for every
// buffer. False with SDL's reason when it cannot.
bool start_sound(int rate, int buffer_frames, SoundSource source, std::string& reason);

// Keeps `source` from being called while held.
void hold_sound();
void release_sound();

// Stops the output and closes it.
void close_sound();

}  // namespace portmaster
