// The demo's music through SDL_mixer, on a handheld's SDL port and on a desktop without a sound
// server. On the desktop a post-mix hook counts what was mixed, so the demo's clock can follow
// the sound as it is heard.
#include "platform/sdl_mixer_music/sdl_mixer_music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/module_check.h"
#include "base/picture_catalogue.h"

namespace {

constexpr int kChannels = 2;

constexpr int kBytesPerFrame = 2 * kChannels;

Mix_Music* music = nullptr;

// How long SDL's audio thread, when healthy, takes to finish a buffer of the opened format.
int buffer_ms = 0;

// What the post-mix hook counts, written by it on SDL's audio thread under the audio lock and
// read under that lock.
struct MixedSound {
    bool counting = false;
    int rate = 0;
    std::int32_t delay_ms = 0;
    std::int64_t frames_mixed = 0;
    std::optional<SoundReport> report;
};
MixedSound mixed;

// Opens audio in the first of the platform's formats that can be had; that format.
std::optional<platform::AudioFormat> open_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return std::nullopt;
    }
    for (const platform::AudioFormat& format : platform::audio_formats()) {
        if (Mix_OpenAudio(format.rate, AUDIO_S16LSB, kChannels, format.buffer_samples) == 0) {
            buffer_ms = format.buffer_ms();
            return format;
        }
    }
    return std::nullopt;
}

// The mixer's post-mix hook. A buffer is heard once the sound queued ahead of it has been: what
// was mixed before it, less the output's delay, is what the listener hears now. The next report
// comes a buffer later, or half a buffer after that at worst, before the sound counts as stalled.
void count_mixed(void*, Uint8*, int length) {
    if (!mixed.counting) {
        return;
    }
    const std::int64_t frames = length / kBytesPerFrame;
    const auto mixed_ms = static_cast<std::int32_t>(frames * 1000 / mixed.rate);
    mixed.report = SoundReport{
        static_cast<std::int32_t>(mixed.frames_mixed * 1000 / mixed.rate) - mixed.delay_ms,
        SDL_GetTicks(), mixed_ms + mixed_ms / 2};
    mixed.frames_mixed += frames;
}

bool start() {
    const std::string path = music_path();
    const auto format = open_audio();
    if (!format) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n", Mix_GetError());
        return true;
    }
    const std::string refusal = module_refusal(path.c_str());
    if (!refusal.empty()) {
        std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", path.c_str(),
                     refusal.c_str());
        return true;
    }
    music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", path.c_str(),
                     Mix_GetError());
        return true;
    }
    const auto delay = platform::sound_output_delay_ms(*format);
    if (!delay || Mix_QuerySpec(&mixed.rate, nullptr, nullptr) == 0 || mixed.rate <= 0) {
        Mix_PlayMusic(music, 0);
        return true;
    }
    // The music is mixed from the first buffer after Mix_PlayMusic: counting starts with it.
    mixed.delay_ms = *delay;
    Mix_SetPostMix(count_mixed, nullptr);
    SDL_LockAudio();
    Mix_PlayMusic(music, 0);
    mixed.counting = true;
    SDL_UnlockAudio();
    return true;
}

std::optional<SoundReport> heard() {
    SDL_LockAudio();
    const std::optional<SoundReport> report = mixed.report;
    SDL_UnlockAudio();
    return report;
}

void stop() {
    if (mixed.counting) {
        Mix_SetPostMix(nullptr, nullptr);
    }
    Mix_HaltMusic();
    if (music != nullptr) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
}

// SDL closes audio by joining its audio thread, and a sound server that no longer takes sound (a
// suspended output, a stopped server) holds that thread for good. The process is ending: it
// waits for the thread only as long as a healthy one takes to finish its buffer, and 200 ms
// more, then leaves it.
void close_audio() {
    struct Closing {
        std::mutex lock;
        std::condition_variable done_signal;
        bool done = false;
    };
    const auto closing = std::make_shared<Closing>();
    std::thread([closing] {
        Mix_CloseAudio();
        const std::lock_guard<std::mutex> hold(closing->lock);
        closing->done = true;
        closing->done_signal.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(closing->lock);
    if (!closing->done_signal.wait_for(hold, std::chrono::milliseconds(buffer_ms + 200),
                                       [&] { return closing->done; })) {
        std::fprintf(stderr, "zentrova: the sound output does not answer; ending without it\n");
    }
}

}  // namespace

// SDL_mixer cannot skip ahead: the music plays on behind and the picture keeps the wall clock.
const MusicOutput kSdlMixerMusic{start, heard, cannot_catch_up, stop, close_audio};
