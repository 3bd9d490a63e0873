// Preloaded into the real demo to watch its sound reach the audio device. Logs to
// AUDIO_SHIM_LOG, one event a line:
//     opened RATE SAMPLES   the format SDL opened (samples a second, samples a buffer)
//     refused RATE          an open refused because AUDIO_SHIM_REFUSE_RATE names its rate
//     music MICROSECONDS    Mix_PlayMusic has returned: the demo takes its clock base next
//     sound MICROSECONDS    the mixer has filled the first buffer that is not silence
// Times are CLOCK_MONOTONIC. The refusal stands in for a sound card that cannot give a rate.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using OpenAudio = int (*)(SDL_AudioSpec*, SDL_AudioSpec*);
using PlayMusic = int (*)(Mix_Music*, int);
using Callback = void (*)(void*, Uint8*, int);

Callback mixer_callback = nullptr;
bool sound_seen = false;

long long now_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

void log_line(const char* format, long long first, long long second = -1) {
    static const int log = [] {
        const char* path = std::getenv("AUDIO_SHIM_LOG");
        return path != nullptr
                   ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)
                   : -1;
    }();
    if (log < 0) {
        return;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, format, first, second);
    [[maybe_unused]] const ssize_t written = write(log, line, length);
}

void watching_callback(void* userdata, Uint8* stream, int length) {
    mixer_callback(userdata, stream, length);
    if (!sound_seen && std::any_of(stream, stream + length, [](Uint8 byte) { return byte != 0; })) {
        sound_seen = true;
        log_line("sound %lld\n", now_us());
    }
}

}  // namespace

extern "C" int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    static const auto real = reinterpret_cast<OpenAudio>(dlsym(RTLD_NEXT, "SDL_OpenAudio"));
    const char* refused = std::getenv("AUDIO_SHIM_REFUSE_RATE");
    if (refused != nullptr && std::atoi(refused) == desired->freq) {
        log_line("refused %lld\n", desired->freq);
        SDL_SetError("the test refuses %d Hz", desired->freq);
        return -1;
    }
    mixer_callback = desired->callback;
    desired->callback = watching_callback;
    const int result = real(desired, obtained);
    desired->callback = mixer_callback;
    if (result == 0) {
        const SDL_AudioSpec& got = obtained != nullptr ? *obtained : *desired;
        log_line("opened %lld %lld\n", got.freq, got.samples);
    }
    return result;
}

extern "C" int Mix_PlayMusic(Mix_Music* music, int loops) {
    static const auto real = reinterpret_cast<PlayMusic>(dlsym(RTLD_NEXT, "Mix_PlayMusic"));
    const int result = real(music, loops);
    log_line("music %lld\n", now_us());
    return result;
}
