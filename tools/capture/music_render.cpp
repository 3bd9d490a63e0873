/*
 * Decodes a module into a buffer sized up front, turning a failed open into a warning instead of
 * an error.
 */
#include "tools/capture/music_render.h"

#include "base/module_player.h"

StereoSamples render_music(const std::string& module_path, int sample_rate,
                           std::int64_t frame_count, std::string& warning) {
    // Two values per frame, so 44100 frames take 88200. Zero is silence, which lets both failure
    // cases return the buffer untouched.
    StereoSamples samples(static_cast<std::size_t>(2 * frame_count), 0);
    ModulePlayer player;
    std::string reason;
    switch (player.open(module_path, sample_rate, reason)) {
        case ModulePlayer::Opened::Playing:
            player.render(samples.data(), frame_count);
            break;
        case ModulePlayer::Opened::PlayerFailed:
            warning = "cannot start the module player: " + reason;
            break;
        case ModulePlayer::Opened::ModuleFailed:
            warning = "cannot load " + module_path + ": " + reason;
            break;
    }
    return samples;
}
