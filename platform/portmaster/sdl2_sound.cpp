/*
 * Opens one SDL 2 output and passes its buffers to a single source function. The calls share the
 * device id, where 0 means none is open and makes holding, releasing and closing do nothing.
 */
#include "platform/portmaster/sdl2_sound.h"

#include <SDL.h>

namespace portmaster {

namespace {

constexpr int kChannels = 2;

SDL_AudioDeviceID device = 0;
SoundSource source_of_sound = nullptr;

void fill(void*, Uint8* stream, int length) {
    // SDL counts in bytes, the source in frames of 4 bytes: 4096 bytes are 1024 frames.
    source_of_sound(reinterpret_cast<std::int16_t*>(stream),
                    length / static_cast<int>(kChannels * sizeof(std::int16_t)));
}

}  // namespace

bool start_sound(int rate, int buffer_frames, SoundSource source, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = static_cast<Uint16>(buffer_frames);
    wanted.callback = fill;
    // Set before the device opens, as fill() calls it without a null check.
    source_of_sound = source;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        reason = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void hold_sound() {
    if (device != 0) {
        // Waits for a callback in progress to return.
        SDL_LockAudioDevice(device);
    }
}

void release_sound() {
    if (device != 0) {
        SDL_UnlockAudioDevice(device);
    }
}

void close_sound() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
}

}  // namespace portmaster
