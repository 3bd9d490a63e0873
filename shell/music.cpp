#include "shell/music.h"

#include <cstdio>
#include <string>

#include "base/picture_catalogue.h"
#include "platform/platform.h"
#include "shell/module_check.h"

namespace {

constexpr int kChannels = 2;

// Opens audio in the first of the platform's formats that can be had.
bool open_audio() {
    for (const platform::AudioFormat& format : platform::audio_formats()) {
        if (Mix_OpenAudio(format.rate, AUDIO_S16LSB, kChannels, format.buffer_samples) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Music::start() {
    const std::string path = music_path();
    if (!open_audio()) {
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
    Mix_PlayMusic(music_, 0);
}

void Music::stop() {
    Mix_HaltMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void Music::close() {
    Mix_CloseAudio();
}
