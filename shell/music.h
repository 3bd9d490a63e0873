#pragma once

#include <SDL_mixer.h>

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

  private:
    Mix_Music* music_ = nullptr;
};
