// The desktop's music: through the sound server when one answers (PulseAudio, or PipeWire's
// PulseAudio service), whose own timing then tells the demo's clock when the sound is heard;
// through SDL_mixer when there is no server, or when SDL_AUDIODRIVER chooses one of SDL's drivers,
// as it does for any SDL program (the tests' dummy and disk drivers, say). Opening either can
// wait on a slow or hung server for seconds (SDL's PulseAudio driver and ALSA's pulse plugin
// for half a minute each), so it is all done beside the frames (music_in_background.h).
#include <cstdlib>

#include "platform/desktop/alsa_messages.h"
#include "platform/desktop/music_in_background.h"
#include "platform/desktop/sound_server_music.h"
#include "platform/platform.h"
#include "platform/sdl_mixer_music/sdl_mixer_music.h"

namespace platform {

namespace {

bool sdl_driver_chosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}

const MusicOutput& choose_and_start() {
    if (!sdl_driver_chosen() && kSoundServerMusic.start()) {
        return kSoundServerMusic;
    }
    silence_alsa_messages();
    kSdlMixerMusic.start();
    return kSdlMixerMusic;
}

}  // namespace

const MusicOutput& start_music() {
    return started_in_background(choose_and_start);
}

}  // namespace platform
