#include "shell/music.h"

#include <cstdio>
#include <string>

#include "base/data_file.h"

namespace {

constexpr const char* kMusicPath = "data/zentrova.xm";
constexpr int kRate = 11025;
constexpr int kChannels = 2;
constexpr int kBufferSamples = 4096;

}  // namespace

void Music::start() {
    if (Mix_OpenAudio(kRate, AUDIO_S16LSB, kChannels, kBufferSamples) != 0) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n", Mix_GetError());
        return;
    }
    // A FIFO in its place would block the loader for ever.
    const std::string refusal = data_file_refusal(kMusicPath);
    if (!refusal.empty()) {
        std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", kMusicPath,
                     refusal.c_str());
        return;
    }
    music_ = Mix_LoadMUS(kMusicPath);
    if (music_ == nullptr) {
        std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", kMusicPath,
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
