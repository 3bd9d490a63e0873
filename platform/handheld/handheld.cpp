// What every handheld build shares, the console's bare system and a handheld's SDL port alike:
// no command line, the frames looping on the program's own thread, and the end, the hand-off to
// the handheld's menu program (its device table, kThisHandheld).
#include <unistd.h>

#include "platform/handheld/handheld_device.h"
#include "platform/platform.h"

namespace platform {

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
    // Without the menu's folder the exec fails as well, so only the exec's outcome matters.
    [[maybe_unused]] const int changed = chdir(kThisHandheld.menu_folder);
    execl(kThisHandheld.menu_program, kThisHandheld.menu_program, static_cast<char*>(nullptr));
}

}  // namespace platform
