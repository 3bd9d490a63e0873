// The demo's music on a web page: the module player compiled into the page renders the module at
// the handheld's rate with SDL_mixer's mixer settings, and the page's script queues what it
// renders on Web Audio. The page opens its audio in the click or key press that starts the demo,
// the only moment a browser lets a page start sound, and the demo's clock starts right after.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/picture_catalogue.h"
#include "platform/audio_format.h"
#include "shell/module_player.h"
#include "shell/music.h"

namespace {

// The page plays at the handheld's rate.
constexpr int kRate = platform::kHandheldAudio.rate;

ModulePlayer player;

EM_JS(int, open_page_audio, (int rate), { return Module.zentrovaOpenAudio(rate) ? 1 : 0; });
EM_JS(void, close_page_audio, (), { Module.zentrovaCloseAudio(); });

}  // namespace

// The page's script calls this whenever its queue runs short: up to frame_count interleaved
// stereo frames; fewer once the module has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int zentrova_render_music(std::int16_t* samples, int frame_count) {
    return static_cast<int>(player.render(samples, frame_count));
}

// The test switch's way to the player: opens a module at any rate without the page's audio.
extern "C" EMSCRIPTEN_KEEPALIVE int zentrova_open_music(const char* path, int rate) {
    std::string reason;
    if (player.open(path, rate, reason) != ModulePlayer::Opened::Playing) {
        std::fprintf(stderr, "zentrova: cannot load %s: %s\n", path, reason.c_str());
        return 0;
    }
    return 1;
}

void Music::start() {
    if (!open_page_audio(kRate)) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n",
                     emscripten_run_script_string("Module.zentrovaAudioError"));
        return;
    }
    const std::string path = music_path();
    std::string reason;
    switch (player.open(path, kRate, reason)) {
        case ModulePlayer::Opened::Playing:
            break;
        case ModulePlayer::Opened::PlayerFailed:
            std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n",
                         reason.c_str());
            break;
        case ModulePlayer::Opened::ModuleFailed:
            std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", path.c_str(),
                         reason.c_str());
            break;
    }
}

void Music::stop() {
    close_page_audio();
    player.close();
    music_ = nullptr;  // the page never uses SDL_mixer's handle
}

void Music::close() {}
