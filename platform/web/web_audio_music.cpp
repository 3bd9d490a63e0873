// The demo's music on a web page: the module player compiled into the page renders the module at
// the desktop's rate and mixer settings (or at the rate the page's audio insists on), and the
// page's script queues what it renders on Web Audio. The page opens its audio in the click or key
// press that starts the demo, the only moment a browser lets a page start sound; the demo's clock
// then follows the sound as the audio's own clock says it is heard.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/module_player.h"
#include "platform/audio_format.h"
#include "platform/module_feed/module_feed.h"
#include "platform/platform.h"

namespace {

// The desktop's rate: the module's highs need it.
constexpr int kRate = platform::kDesktopAudio.rate;

ModulePlayer player;

// The rate the page's audio opened at, 0 when it could not open.
EM_JS(int, open_page_audio, (int rate), { return Module.zentrovaOpenAudio(rate); });
// Fills the music's position heard, the page's tick of it and the refreshes a frame takes to
// reach the screen; 0 while no music is heard.
EM_JS(int, page_heard, (std::int32_t * position), { return Module.zentrovaHeard(position >> 2); });
EM_JS(void, close_page_audio, (), { Module.zentrovaCloseAudio(); });
EM_JS(void, skip_page_music, (std::int32_t ms), { Module.zentrovaSkipMusic(ms); });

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

namespace {

bool start() {
    const int rate = open_page_audio(kRate);
    if (rate <= 0) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n",
                     emscripten_run_script_string("Module.zentrovaAudioError"));
        return true;
    }
    open_demo_music(player, rate);
    return true;
}

void stop() {
    close_page_audio();
    player.close();
}

// The page reports the sound heard at the moment the demo asks, from the audio's own clock: the
// report is not run on. While the page's audio is suspended the sound it reports stands still.
std::optional<SoundReport> heard() {
    std::int32_t heard[3] = {};
    if (!page_heard(heard)) {
        return std::nullopt;
    }
    return SoundReport{heard[0], static_cast<Uint32>(heard[1]), 0, heard[2]};
}

void catch_up(std::int32_t ms) {
    skip_page_music(ms);
}

// The page's audio closes with the music.
const MusicOutput kWebAudioMusic{start, heard, catch_up, stop, nothing_to_close};

}  // namespace

namespace platform {

const MusicOutput& start_music() {
    return started(kWebAudioMusic);
}

}  // namespace platform
