// The demo's own player accepts the module: SDL_mixer opened as the demo opens it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SdlMixer, LoadsTheModule) {
    // SDL picks its audio driver during SDL_Init, so this must come first; the dummy driver lets
    // the test run on machines without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    const std::string path = std::string(ZENTROVA_SOURCE_DIR) + "/data/zentrova.xm";
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    // A failed load is recorded without leaving the test, so the audio device and SDL are still
    // shut down below.
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music != nullptr) {
        EXPECT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

}  // namespace
