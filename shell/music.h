#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <optional>

#include "base/sound_clock.h"

// The demo's one XM module, played once through SDL_mixer. If audio cannot open or the module
// cannot load, the demo runs silent with its timing unchanged.
class Music {
  public:
    // Opens audio in the platform's format, loads the module and starts it once.
    void start();
    // Halts the music and frees the module.
    void stop();
    // Closes audio; call after the pictures are freed.
    void close();
    // Where the music stood at the latest buffer the listener is hearing, on a platform whose
    // clock follows the sound; none before the music is heard, when silent, and on the handheld.
    std::optional<SoundReport> heard() const;

  private:
    // The mixer's post-mix hook, on SDL's audio thread under its audio lock.
    static void count_mixed(void* self, Uint8* stream, int length);

    Mix_Music* music_ = nullptr;
    // Written by count_mixed under the audio lock, read by heard() under it.
    bool counting_ = false;
    int rate_ = 0;
    std::int32_t delay_ms_ = 0;
    std::int64_t frames_mixed_ = 0;
    std::optional<SoundReport> report_;
};
