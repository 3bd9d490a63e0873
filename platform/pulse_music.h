#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/sound_clock.h"

// The demo's music through a desktop's sound server, PulseAudio or PipeWire's PulseAudio service
// (libpulse): the module player that the capture and the page share renders it into a stream of
// the server's, and the server says how far it has played that stream and how long its output
// takes, so the demo's clock follows the sound as it is heard, with the server's real delay.
// Nothing here waits on the server once the music plays: a server that stops taking sound, or
// stops answering, cannot hold up the demo or its end.
namespace pulse_music {

enum class Started {
    Playing,
    Silent,    // the server answered but the module cannot play: warned, and silent
    NoServer,  // no server answered within a second or it refused the stream: nothing said
};

// Connects to the server and starts the module at `path`, rendered at `rate`.
Started start(const std::string& path, int rate);

// Where the music stood at the server's latest timing (asked every 25 ms); none before the first
// and once the server has gone.
std::optional<SoundReport> heard();

// Skips the music `ms` ahead, from the next sound written (after what the server holds).
void catch_up(std::int32_t ms);

// Stops the music at once and frees the module.
void stop();

// Leaves the server.
void close();

}  // namespace pulse_music
