// A handheld on its SDL port, built around its device table (kThisHandheld): its buttons come
// only as joystick 0 and its Start button alone ends the demo; interrupt and termination signals
// are left to SDL, which turns them into a quit event that the demo ignores; SDL shows the
// frames; the music goes through SDL_mixer in the handheld's formats, its clock as its table
// says. The loop and the hand-off are every handheld's (platform/handheld/).
#include "base/screen_format.h"
#include "platform/handheld/handheld_device.h"
#include "platform/platform.h"
#include "platform/sdl_mixer_music/sdl_mixer_music.h"

namespace platform {

SDL_Surface* open_screen() {
    return SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, SDL_FULLSCREEN);
}

void show_frame(SDL_Surface* screen) {
    SDL_Flip(screen);
}

bool viewer_asked_to_end() {
    bool asked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const bool button = event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
        asked = asked || (button && event.jbutton.button == kThisHandheld.end_button);
    }
    return asked;
}

const MusicOutput& start_music() {
    return started(kSdlMixerMusic);
}

std::span<const AudioFormat> audio_formats() {
    return kThisHandheld.audio_formats;
}

// Where the handheld's clock follows the sound, the output is taken to hold a buffer ahead of
// what is heard, as SDL asks of it.
std::optional<int> sound_output_delay_ms(const AudioFormat& opened) {
    if (!kThisHandheld.clock_follows_sound) {
        return std::nullopt;
    }
    return opened.buffer_ms();
}

}  // namespace platform
