#pragma once

#include <cstdint>
#include <optional>

#include "base/sound_clock.h"

// One way of playing the demo's music: SDL_mixer, the desktop's sound server, the console's
// sound device, Web Audio. Each is one value of this table, chosen once when the music starts
// (platform::start_music); the shell asks it from then on.
struct MusicOutput {
    // Opens audio, loads the module and starts it. False when this output is not there at all
    // (no sound server answers), so that the platform can try its next; an output that is there
    // but cannot play warns, stays silent and returns true.
    bool (*start)();

    // Where the music stood at the latest buffer the listener is hearing, where the demo's clock
    // follows the sound; none before the music is heard, when silent, and where the clock is the
    // wall clock alone.
    std::optional<SoundReport> (*heard)();

    // The demo's clock went on without a sound that stood still, and the sound moves again `ms`
    // behind the picture: the music skips that far ahead where its player can.
    void (*catch_up)(std::int32_t ms);

    // Halts the music and frees the module.
    void (*stop)();

    // Closes audio; called after the pictures are freed.
    void (*close)();
};

// Starts the music on `output`, for a platform with one way of playing it; that output.
inline const MusicOutput& started(const MusicOutput& output) {
    output.start();
    return output;
}

// What an output whose clock is the wall clock alone, or whose player cannot skip, gives.
inline std::optional<SoundReport> no_sound_report() {
    return std::nullopt;
}
inline void cannot_catch_up(std::int32_t) {}
inline void nothing_to_close() {}
