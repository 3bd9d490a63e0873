/*
 * Joins the module player to SDL 2's sound. The module opens before the device, because play()
 * runs on SDL's thread once the device starts, and the `playing` flag chooses between rendering
 * and silence.
 */
#include "platform/portmaster/music.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/module_player.h"
#include "platform/audio_format.h"
#include "platform/module_feed/module_feed.h"
#include "platform/portmaster/sdl2_sound.h"

namespace {

constexpr platform::AudioFormat kFormat = platform::kDesktopAudio;
constexpr int kChannels = 2;

// Used on SDL's audio thread, and by the demo's thread only while the sound is held.
ModulePlayer player;
bool playing = false;

// The music, then silence from its end on.
void play(std::int16_t* samples, int frames) {
    std::int64_t done = 0;
    if (playing) {
        done = player.render(samples, frames);
        // A short render marks the end: 300 frames out of 1024 leave 724 to be zeroed below, and
        // later buffers skip the player.
        playing = done == frames;
    }
    std::fill(samples + kChannels * done, samples + kChannels * frames, std::int16_t{0});
}

bool start() {
    playing = open_demo_music(player, kFormat.rate);
    if (!playing) {
        return true;
    }
    std::string reason;
    if (!portmaster::start_sound(kFormat.rate, kFormat.buffer_samples, play, reason)) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n", reason.c_str());
        playing = false;
        player.close();
    }
    return true;
}

void stop() {
    // The device keeps asking for buffers after the release, so `playing` must be false by then,
    // or play() would render from a closed player.
    portmaster::hold_sound();
    playing = false;
    player.close();
    portmaster::release_sound();
}

}  // namespace

const MusicOutput kPortmasterMusic{start, no_sound_report, cannot_catch_up, stop,
                                   portmaster::close_sound};
