// Plays an XM module through SDL_mixer, exactly as the demo opens it, and records what the
// mixer produces into a WAV file, as fast as the machine allows (SDL's disk audio driver
// with no delay). Prints the music's duration in seconds.
//
//   render-with-sdl-mixer IN.xm OUT.wav
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 11025;
constexpr int kChannels = 2;

std::vector<int16_t> recorded;
std::atomic<bool> finished{false};

void capture(void*, Uint8* stream, int len) {
    if (finished) {
        return;
    }
    if (!Mix_PlayingMusic()) {
        finished = true;
        return;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    recorded.insert(recorded.end(), samples, samples + len / 2);
}

void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}

void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

bool writeWav(const char* path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, kChannels);
    put32(out, kRate);
    put32(out, kRate * kChannels * 2);
    put16(out, kChannels * 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.xm OUT.wav\n", argv[0]);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // Small buffers so the end of the music is found to within a few milliseconds.
    if (Mix_OpenAudio(kRate, AUDIO_S16LSB, kChannels, 256) != 0) {
        std::fprintf(stderr, "Mix_OpenAudio: %s\n", Mix_GetError());
        return 1;
    }
    Mix_Music* music = Mix_LoadMUS(argv[1]);
    if (music == nullptr) {
        std::fprintf(stderr, "Mix_LoadMUS: %s\n", Mix_GetError());
        return 1;
    }
    SDL_LockAudio();
    Mix_SetPostMix(capture, nullptr);
    Mix_PlayMusic(music, 0);
    SDL_UnlockAudio();
    while (!finished) {
        SDL_Delay(5);
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    if (!writeWav(argv[2], recorded)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%.3f\n", static_cast<double>(recorded.size() / kChannels) / kRate);
    return 0;
}
