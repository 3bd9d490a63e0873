// The page's functions the demo calls, in page_bridge.h's order: each hands over to the Module
// function the page's scripts define (page/bridge.js).
#include "platform/web/page_bridge.h"

#include <emscripten.h>

// Carries the demo's calls from C++ into JavaScript: numbers pass straight through, while pointers
// arrive as byte offsets into the program's memory, so frames are read, and text and sound reports
// written, through the heap.
EM_JS(std::uint32_t, page_ticks, (), { return Module.zentrovaTicks() >>> 0; });
EM_JS(void, page_size_canvas, (int width, int height),
      { Module.zentrovaScreenSize(width, height); });
// The subarray is a view of the caller's pixels, not a copy, so its contents change when the
// caller redraws that buffer; a 320 by 240 frame spans 307200 bytes.
EM_JS(void, page_show_frame, (const std::uint8_t* rgba, int width, int height), {
    Module.zentrovaShowFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, page_take_start_presses, (), { return Module.zentrovaTakeStartPresses(); });
EM_JS(void, page_demo_ended, (), { Module.zentrovaEnded(); });
EM_JS(int, page_open_audio, (int rate), { return Module.zentrovaOpenAudio(rate); });
// lengthBytesUTF8 leaves out the closing zero, hence the extra byte: a five-letter ASCII reason
// takes six.
EM_JS(char*, page_audio_error, (), {
    const reason = Module.zentrovaAudioError();
    const size = lengthBytesUTF8(reason) + 1;
    const buffer = _malloc(size);
    stringToUTF8(reason, buffer, size);
    return buffer;
});
// The slots in PageHeard's order.
EM_JS(int, page_heard, (PageHeard * heard), {
    const sound = Module.zentrovaHeard();
    if (!sound)
        return 0;
    HEAP32[heard >> 2] = sound.positionMs;
    HEAP32[(heard >> 2) + 1] = sound.tick;
    HEAP32[(heard >> 2) + 2] = sound.refreshesToScreen;
    return 1;
});
EM_JS(void, page_skip_music, (std::int32_t ms), { Module.zentrovaSkipMusic(ms); });
EM_JS(void, page_close_audio, (), { Module.zentrovaCloseAudio(); });
