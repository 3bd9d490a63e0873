// The handheld on the console's SDL port: its buttons come only as joystick 0, interrupt and
// termination signals are left to SDL (which turns them into a quit event that the demo
// ignores), and SDL shows the frames. The rest it shares with the console's own build
// (handheld_common.cpp), the music with the desktop (mixer_music.cpp).
#include "base/screen_format.h"
#include "platform/mixer_music.h"
#include "platform/platform.h"

namespace platform {

SDL_Surface* open_screen() {
    return SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, SDL_FULLSCREEN);
}

void show_frame(SDL_Surface* screen) {
    SDL_Flip(screen);
}

int poll_event(SDL_Event* event) {
    return SDL_PollEvent(event);
}

std::span<const AudioFormat> audio_formats() {
    static constexpr AudioFormat kFormats[] = {kHandheldAudio};
    return kFormats;
}

// The handheld's clock is the wall clock from the music's start, as it always was.
std::optional<int> sound_output_delay_ms(const AudioFormat&) {
    return std::nullopt;
}

// The music through SDL_mixer; its clock is the wall clock, so nothing asks it to catch up.
void start_music() {
    mixer_music::start();
}

std::optional<SoundReport> music_heard() {
    return mixer_music::heard();
}

void music_catch_up(std::int32_t) {}

void stop_music() {
    mixer_music::stop();
}

void close_audio() {
    mixer_music::close();
}

}  // namespace platform
