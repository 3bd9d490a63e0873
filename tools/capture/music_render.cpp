#include "tools/capture/music_render.h"

#include <mikmod.h>

#include <algorithm>

#include "base/data_file.h"

namespace {

// SDL_mixer plays tracker modules on up to 64 voices.
constexpr int kMaxVoices = 64;
// The module's end is noticed to within this many sample frames (under 10 ms at any rate).
constexpr std::int64_t kChunkFrames = 64;

// The settings SDL_mixer gives libmikmod for 16-bit stereo output.
void configure_mixer(int sample_rate) {
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_HQMIXER | DMODE_SOFT_MUSIC | DMODE_SURROUND;
    md_mixfreq = static_cast<UWORD>(sample_rate);
    md_device = 0;
    md_volume = 96;
    md_musicvolume = 128;
    md_sndfxvolume = 128;
    md_pansep = 128;
    md_reverb = 0;
}

// Pulls the player's output until frame_count frames are there or the module has ended.
void mix_until_end(StereoSamples& samples, std::int64_t frame_count) {
    std::int64_t done = 0;
    while (done < frame_count && Player_Active()) {
        const std::int64_t count = std::min(kChunkFrames, frame_count - done);
        VC_WriteBytes(reinterpret_cast<SBYTE*>(samples.data() + 2 * done),
                      static_cast<ULONG>(count * 2 * sizeof(std::int16_t)));
        done += count;
    }
}

}  // namespace

StereoSamples render_music(const std::string& module_path, int sample_rate,
                           std::int64_t frame_count, std::string& warning) {
    StereoSamples samples(static_cast<std::size_t>(2 * frame_count), 0);
    // A FIFO in its place would block the loader for ever.
    const std::string refusal = data_file_refusal(module_path.c_str());
    if (!refusal.empty()) {
        warning = "cannot load " + module_path + ": " + refusal;
        return samples;
    }
    configure_mixer(sample_rate);
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterAllLoaders();
    if (MikMod_Init("") != 0) {
        warning = std::string("cannot start the module player: ") + MikMod_strerror(MikMod_errno);
        return samples;
    }
    MODULE* module = Player_Load(module_path.c_str(), kMaxVoices, 0);
    if (module == nullptr) {
        warning = "cannot load " + module_path + ": " + MikMod_strerror(MikMod_errno);
        MikMod_Exit();
        return samples;
    }
    // Played once, as the demo plays it: no restart at the end, no wrap, no jumps back.
    module->extspd = 1;
    module->panflag = 1;
    module->wrap = 0;
    module->loop = 0;
    Player_Start(module);
    Player_SetVolume(128);  // the music volume SDL_mixer sets once the module has started
    mix_until_end(samples, frame_count);
    Player_Stop();
    Player_Free(module);
    MikMod_Exit();
    return samples;
}
