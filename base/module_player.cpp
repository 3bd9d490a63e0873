#include "base/module_player.h"

#include <mikmod.h>

#include <algorithm>

#include "base/module_check.h"

namespace {

// SDL_mixer plays tracker modules on up to 64 voices.
constexpr int kMaxVoices = 64;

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

// libmikmod's lists of drivers and loaders live for the process, and a loader registered twice
// makes its list a ring that the next registration walks for ever: a second player would hang.
void register_once() {
    static const bool registered = [] {
        MikMod_RegisterDriver(&drv_nos);
        MikMod_RegisterAllLoaders();
        return true;
    }();
    static_cast<void>(registered);
}

}  // namespace

ModulePlayer::Opened ModulePlayer::open(const std::string& module_path, int sample_rate,
                                        std::string& reason) {
    close();
    if (sample_rate < kMinSampleRate || sample_rate > kMaxSampleRate) {
        reason = "cannot mix at " + std::to_string(sample_rate) + " Hz";
        return Opened::PlayerFailed;
    }
    reason = module_refusal(module_path.c_str());
    if (!reason.empty()) {
        return Opened::ModuleFailed;
    }
    configure_mixer(sample_rate);
    register_once();
    if (MikMod_Init("") != 0) {
        reason = MikMod_strerror(MikMod_errno);
        return Opened::PlayerFailed;
    }
    started_ = true;
    module_ = Player_Load(module_path.c_str(), kMaxVoices, 0);
    if (module_ == nullptr) {
        reason = MikMod_strerror(MikMod_errno);
        close();
        return Opened::ModuleFailed;
    }
    // Played once, as the demo plays it: no restart at the end, no wrap, no jumps back.
    module_->extspd = 1;
    module_->panflag = 1;
    module_->wrap = 0;
    module_->loop = 0;
    Player_Start(module_);
    Player_SetVolume(128);  // the music volume SDL_mixer sets once the module has started
    return Opened::Playing;
}

std::int64_t ModulePlayer::render(std::int16_t* samples, std::int64_t frame_count) {
    std::int64_t done = 0;
    while (module_ != nullptr && done < frame_count && Player_Active()) {
        const std::int64_t count = std::min(kChunkFrames, frame_count - done);
        VC_WriteBytes(reinterpret_cast<SBYTE*>(samples + 2 * done),
                      static_cast<ULONG>(count * 2 * sizeof(std::int16_t)));
        done += count;
    }
    return done;
}

void ModulePlayer::close() {
    if (module_ != nullptr) {
        Player_Stop();
        Player_Free(module_);
        module_ = nullptr;
    }
    if (started_) {
        MikMod_Exit();
        started_ = false;
    }
}
