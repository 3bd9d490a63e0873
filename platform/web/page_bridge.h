// The bridge between the demo and the page's scripts, both ways, in one table. The page's side is
// page/bridge.js, which defines the Module functions named here in the same order.
#pragma once

#include <cstddef>
#include <cstdint>

// The sound the page reports heard, three 32-bit slots in this order: the music's position being
// heard (ms), the page's tick (ms) of that moment, and the refreshes a frame drawn now takes to
// reach the screen. Module.zentrovaHeard() returns them as { positionMs, tick, refreshesToScreen }
// and page_heard() lays them out here.
struct PageHeard {
    std::int32_t position_ms;
    std::int32_t tick;
    std::int32_t refreshes_to_screen;
};
static_assert(sizeof(PageHeard) == 12 && offsetof(PageHeard, tick) == 4 &&
              offsetof(PageHeard, refreshes_to_screen) == 8);

extern "C" {

// The page's functions the demo calls (EM_JS in page_bridge.cpp), each calling the Module function
// named in brackets.

// Milliseconds on the page's clock: real time, or the test switches' virtual clock.
// (zentrovaTicks)
std::uint32_t page_ticks();
// The canvas takes the screen's size. (zentrovaScreenSize)
void page_size_canvas(int width, int height);
// Puts a frame of 8-bit RGBA on the canvas. (zentrovaShowFrame)
void page_show_frame(const std::uint8_t* rgba, int width, int height);
// 1 when the viewer has pressed Start (Escape, Enter, a click on the picture) since the last
// call, one press a call. (zentrovaTakeStartPresses)
int page_take_start_presses();
// The demo has ended: the page shows its end. (zentrovaEnded)
void page_demo_ended();
// Opens the page's audio: the rate it opened at, 0 when it cannot. (zentrovaOpenAudio)
int page_open_audio(int rate);
// Why the audio did not open, in UTF-8, in a buffer of malloc's that the caller frees.
// (zentrovaAudioError)
char* page_audio_error();
// Fills `heard` with the sound being heard; 0 while no music is heard. (zentrovaHeard)
int page_heard(PageHeard* heard);
// The music skips `ms` ahead, after what is queued. (zentrovaSkipMusic)
void page_skip_music(std::int32_t ms);
// Stops the page's sound and closes its audio. (zentrovaCloseAudio)
void page_close_audio();

// The demo's functions the page calls (web_audio_music.cpp), exported by these names:
// platform/web/CMakeLists.txt reads them from the lines below.

// Up to frame_count interleaved stereo frames of the music into `samples`; fewer once the
// module has ended. The page's sound queue calls it whenever the queue runs short.
int zentrova_render_music(std::int16_t* samples, int frame_count);
// Opens a module at any rate without the page's audio: 1 when it plays. The test switches use it.
int zentrova_open_music(const char* path, int rate);
}
