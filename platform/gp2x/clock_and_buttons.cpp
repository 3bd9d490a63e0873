// The console's own part of SDL 1.2 (the rest is the shared subset, platform/sdl_subset/): its
// clock and its joystick. The clock is gettimeofday's, in milliseconds from its first reading;
// the picture test's harness (tests/gp2x/) is this very program built with
// ZENTROVA_GP2X_CLOCK_DEVICE, whose clock is read from that file instead, one little-endian
// 32-bit count of milliseconds a reading, and jumps far past the demo's end when the file has
// none left.
#include <SDL.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gp2x/devices.h"

namespace {

Uint32 latest = 0;

#ifdef ZENTROVA_GP2X_CLOCK_DEVICE
Uint32 read_clock() {
    static const int clock = open(ZENTROVA_GP2X_CLOCK_DEVICE, O_RDONLY | O_CLOEXEC);
    std::uint8_t bytes[4];
    if (clock < 0 || read(clock, bytes, sizeof bytes) != static_cast<int>(sizeof bytes)) {
        constexpr Uint32 kPastTheEnd = 1000000;
        return latest + kPastTheEnd;
    }
    return static_cast<Uint32>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
}
#else
std::int64_t now_ms() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_usec / 1000;
}

Uint32 read_clock() {
    static const std::int64_t start = now_ms();
    return static_cast<Uint32>(now_ms() - start);
}
#endif

// Joystick 0: the console's buttons, read by platform::viewer_asked_to_end (gp2x.cpp).
int buttons = -1;

}  // namespace

struct SDL_Joystick {
    int device;
};

Uint32 SDL_GetTicks() {
    latest = read_clock();
    return latest;
}

// Opens /dev/GPIO once, as the data files are: without waiting on a device whose open would
// wait, then made blocking again for the reads (the console's driver answers them at once; the
// picture harness's stand-in hands a word a frame). Null without it: the demo then runs to its
// end, saying so when the device is there but cannot be opened.
SDL_Joystick* SDL_JoystickOpen(int index) {
    static SDL_Joystick joystick{-1};
    if (index != 0) {
        return nullptr;
    }
    if (buttons < 0) {
        buttons = open(gp2x::kButtonDevice, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (buttons >= 0) {
            fcntl(buttons, F_SETFL, fcntl(buttons, F_GETFL) & ~O_NONBLOCK);
        } else if (errno != ENOENT) {
            std::fprintf(stderr, "zentrova: cannot open %s, running without buttons: %s\n",
                         gp2x::kButtonDevice, std::strerror(errno));
        }
        joystick.device = buttons;
    }
    return buttons >= 0 ? &joystick : nullptr;
}

namespace gp2x {

Uint32 latest_ticks() {
    return latest;
}

int button_device() {
    return buttons;
}

}  // namespace gp2x
