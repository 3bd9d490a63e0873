#include "shell/music.h"

#include <cstdio>
#include <optional>
#include <string>

#include "base/picture_catalogue.h"
#include "platform/platform.h"
#include "shell/module_check.h"

namespace {

constexpr int kChannels = 2;

constexpr int kBytesPerFrame = 2 * kChannels;

// Opens audio in the first of the platform's formats that can be had; that format.
std::optional<platform::AudioFormat> open_audio() {
    for (const platform::AudioFormat& format : platform::audio_formats()) {
        if (Mix_OpenAudio(format.rate, AUDIO_S16LSB, kChannels, format.buffer_samples) == 0) {
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace

void Music::start() {
    const std::string path = music_path();
    const auto format = open_audio();
    if (!format) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n", Mix_GetError());
        return;
    }
    const std::string refusal = module_refusal(path.c_str());
    if (!refusal.empty()) {
        std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", path.c_str(),
                     refusal.c_str());
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (music_ == nullptr) {
        std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", path.c_str(),
                     Mix_GetError());
        return;
    }
    const auto delay = platform::sound_output_delay_ms(*format);
    if (!delay || Mix_QuerySpec(&rate_, nullptr, nullptr) == 0 || rate_ <= 0) {
        Mix_PlayMusic(music_, 0);
        return;
    }
    // The music is mixed from the first buffer after Mix_PlayMusic: counting starts with it.
    delay_ms_ = *delay;
    Mix_SetPostMix(count_mixed, this);
    SDL_LockAudio();
    Mix_PlayMusic(music_, 0);
    counting_ = true;
    SDL_UnlockAudio();
}

void Music::count_mixed(void* self, Uint8*, int length) {
    auto& music = *static_cast<Music*>(self);
    if (!music.counting_) {
        return;
    }
    // This buffer is heard once the sound queued ahead of it has been: what was mixed before it,
    // less the output's delay, is what the listener hears now.
    const std::int64_t frames = length / kBytesPerFrame;
    music.report_ = SoundReport{
        static_cast<std::int32_t>(music.frames_mixed_ * 1000 / music.rate_) - music.delay_ms_,
        SDL_GetTicks(), static_cast<std::int32_t>(frames * 1000 / music.rate_)};
    music.frames_mixed_ += frames;
}

std::optional<SoundReport> Music::heard() const {
    SDL_LockAudio();
    const std::optional<SoundReport> report = report_;
    SDL_UnlockAudio();
    return report;
}

void Music::stop() {
    if (counting_) {
        Mix_SetPostMix(nullptr, nullptr);
    }
    Mix_HaltMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void Music::close() {
    Mix_CloseAudio();
}
