// What the handheld's two builds share: the one on the console's SDL port (handheld.cpp) and the
// one on the console's bare system (gp2x.cpp). No command line; the frames loop on the program's
// own thread; and the end, the hand-off to the console's menu program. Both play the music in
// the console's format (kHandheldAudio) with the wall clock alone as the demo's clock, the
// handheld's own timing: music_heard() says nothing on either.
#include <unistd.h>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr const char* kMenuDirectory = "/usr/gp2x";
constexpr const char* kMenuProgram = "/usr/gp2x/gp2xmenu";

}  // namespace

// The demo takes no command line and reads none.
std::optional<int> prepare_process(int, char**) {
    return std::nullopt;
}

void run_frames(const std::function<bool()>& frame, const std::function<void()>& finish) {
    while (frame()) {
    }
    finish();
}

void hand_off() {
    // Without the menu's directory the exec fails as well, so only the exec's outcome matters.
    [[maybe_unused]] const int changed = chdir(kMenuDirectory);
    execl(kMenuProgram, kMenuProgram, static_cast<char*>(nullptr));
}

}  // namespace platform
