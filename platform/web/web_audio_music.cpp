// The demo's music on a web page: the module player compiled into the page renders the module at
// the desktop's rate and mixer settings (or at the rate the page's audio insists on), and the
// page's script queues what it renders on Web Audio. The page opens its audio in the click or key
// press that starts the demo, the only moment a browser lets a page start sound; the demo's clock
// then follows the sound as the audio's own clock says it is heard.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/module_player.h"
#include "platform/audio_format.h"
#include "platform/module_feed/module_feed.h"
#include "platform/platform.h"
#include "platform/web/page_bridge.h"

namespace {

// The desktop's rate: the module's highs need it.
constexpr int kRate = platform::kDesktopAudio.rate;

ModulePlayer player;

}  // namespace

// The page calls these two (page_bridge.h).
extern "C" EMSCRIPTEN_KEEPALIVE int zentrova_render_music(std::int16_t* samples, int frame_count) {
    return static_cast<int>(player.render(samples, frame_count));
}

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
    const int rate = page_open_audio(kRate);
    if (rate <= 0) {
        const std::unique_ptr<char, decltype(&std::free)> reason(page_audio_error(), std::free);
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n", reason.get());
        return true;
    }
    open_demo_music(player, rate);
    return true;
}

void stop() {
    page_close_audio();
    player.close();
}

// The page reports the sound heard at the moment the demo asks, from the audio's own clock: the
// report is not run on. While the page's audio is suspended the sound it reports stands still.
std::optional<SoundReport> heard() {
    PageHeard heard{};
    if (!page_heard(&heard)) {
        return std::nullopt;
    }
    return SoundReport{heard.position_ms, static_cast<Uint32>(heard.tick), 0,
                       heard.refreshes_to_screen};
}

void catch_up(std::int32_t ms) {
    page_skip_music(ms);
}

// The page's audio closes with the music.
const MusicOutput kWebAudioMusic{start, heard, catch_up, stop, nothing_to_close};

}  // namespace

namespace platform {

const MusicOutput& start_music() {
    return started(kWebAudioMusic);
}

}  // namespace platform
