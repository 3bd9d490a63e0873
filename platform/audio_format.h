#pragma once

#include <span>

namespace platform {

// An audio format the demo asks SDL_mixer for: samples a second and the samples in one buffer
// (always signed 16-bit stereo). The music starts in the first buffer mixed after it is
// started, so the buffer's length is how late the sound may come after the picture's clock.
struct AudioFormat {
    int rate;
    int buffer_samples;

    // How long one buffer plays.
    constexpr int buffer_ms() const { return buffer_samples * 1000 / rate; }
};

// A desktop's and a web page's format: CD quality with a 23 ms buffer, so the music starts with
// the picture and keeps its highs.
inline constexpr AudioFormat kDesktopAudio{44100, 1024};

}  // namespace platform
