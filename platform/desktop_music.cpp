// The desktop's music: through the sound server when one answers (PulseAudio, or PipeWire's
// PulseAudio service), whose own timing then tells the demo's clock when the sound is heard;
// through SDL_mixer otherwise, or when SDL_AUDIODRIVER chooses one of SDL's drivers, as it does
// for any SDL program (the tests' dummy and disk drivers, say).
#include <cstdlib>

#include "base/picture_catalogue.h"
#include "platform/mixer_music.h"
#include "platform/platform.h"
#include "platform/pulse_music.h"

namespace platform {

namespace {

bool through_server = false;

bool sdl_driver_chosen() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}

}  // namespace

void start_music() {
    if (!sdl_driver_chosen()) {
        through_server =
            pulse_music::start(music_path(), kDesktopAudio.rate) != pulse_music::Started::NoServer;
    }
    if (!through_server) {
        mixer_music::start();
    }
}

std::optional<SoundReport> music_heard() {
    return through_server ? pulse_music::heard() : mixer_music::heard();
}

void music_catch_up(std::int32_t ms) {
    if (through_server) {
        pulse_music::catch_up(ms);
    }
}

void stop_music() {
    if (through_server) {
        pulse_music::stop();
    } else {
        mixer_music::stop();
    }
}

void close_audio() {
    if (through_server) {
        pulse_music::close();
    } else {
        mixer_music::close();
    }
}

}  // namespace platform
