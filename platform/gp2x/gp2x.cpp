// The GP2X console on its own: no SDL library, no threads, a static program on the console's
// Linux 2.4 (runtime/). The screen is the SDL subset's software surface, copied to the mapped
// /dev/fb0 at each flip; the buttons are read from /dev/GPIO once a frame, and a change of the
// Start button's bit, pressed or released, ends the demo; the music is written to /dev/dsp from
// the frame loop (oss_music.cpp). The rest, the loop and the hand-off to the menu, is every
// handheld's (platform/handheld/), with the console's facts (gp2x_device.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/screen_format.h"
#include "platform/gp2x/devices.h"
#include "platform/gp2x/gp2x_device.h"
#include "platform/gp2x/runtime/linux_calls.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kDisplayBytes = std::size_t{kScreenWidth} * kScreenHeight * 2;

// FBIOGET_FSCREENINFO and the kernel's struct fb_fix_screeninfo (linux/fb.h, 32-bit ARM), as far
// as the display's size.
constexpr unsigned long kGetFixedScreenInfo = 0x4602;
struct FixedScreenInfo {
    char id[16];
    std::uint32_t memory_start;
    std::uint32_t memory_bytes;
    std::uint32_t rest[11];
};
static_assert(sizeof(FixedScreenInfo) == 68);

// How many bytes the display has: a file's size, or what the frame buffer says it holds; none
// when neither says, and the mapping is left to refuse what the device lacks.
std::optional<std::size_t> display_bytes(int device) {
    struct stat info {};
    if (fstat(device, &info) == 0 && S_ISREG(info.st_mode)) {
        return static_cast<std::size_t>(info.st_size);
    }
    FixedScreenInfo fixed{};
    if (ioctl(device, kGetFixedScreenInfo, &fixed) == 0) {
        return fixed.memory_bytes;
    }
    return std::nullopt;
}

// The mapped display, or null.
void* display = nullptr;

// The console's buttons: bits 0-18 of what /dev/GPIO reads, 1 pressed. The F100's driver sets
// the bits above.
constexpr std::uint32_t kButtonBits = 0x7FFFF;
std::uint32_t buttons_held = 0;

// The display is uncached: the frame goes in whole bursts of 32 bytes (eight registers), never
// pixel by pixel. `bytes` is a multiple of 32, both addresses of 4.
void copy_in_bursts(void* to, const void* from, std::size_t bytes) {
    auto* target = static_cast<std::uint32_t*>(to);
    const auto* source = static_cast<const std::uint32_t*>(from);
    const std::uint32_t* const end = source + bytes / 4;
    while (source != end) {
        asm volatile(
            "ldmia %[from]!, {r3, r4, r5, r6, r7, r8, r9, r10}\n\t"
            "stmia %[to]!, {r3, r4, r5, r6, r7, r8, r9, r10}"
            : [from] "+r"(source), [to] "+r"(target)
            :
            : "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "memory");
    }
}

// Reads the buttons once; the buttons that changed since the last reading.
std::uint32_t read_button_changes() {
    const int device = gp2x::button_device();
    std::uint32_t raw = 0;
    if (device < 0 || read(device, &raw, sizeof raw) != static_cast<int>(sizeof raw)) {
        return 0;
    }
    const std::uint32_t now = raw & kButtonBits;
    const std::uint32_t changed = now ^ buttons_held;
    buttons_held = now;
    return changed;
}

}  // namespace

namespace gp2x {

bool display_open() {
    return display != nullptr;
}

}  // namespace gp2x

namespace platform {

const HandheldDevice kThisHandheld = gp2x::kDevice;

SDL_Surface* open_screen() {
    const int device = open(gp2x::kDisplayDevice, O_RDWR | O_CLOEXEC);
    if (device < 0) {
        SDL_SetError(
            (std::string("cannot open ") + gp2x::kDisplayDevice + ": " + std::strerror(errno))
                .c_str());
        return nullptr;
    }
    // Past the end of a shorter file or device the mapping would fault at the first frame.
    if (const std::optional<std::size_t> has = display_bytes(device); has && *has < kDisplayBytes) {
        close(device);
        SDL_SetError((std::string(gp2x::kDisplayDevice) + " has " + std::to_string(*has) +
                      " bytes, the screen needs " + std::to_string(kDisplayBytes))
                         .c_str());
        return nullptr;
    }
    void* mapped = mmap(nullptr, kDisplayBytes, PROT_READ | PROT_WRITE, MAP_SHARED, device, 0);
    const int map_error = errno;
    // The mapping stays when the file is closed.
    close(device);
    if (mapped == MAP_FAILED) {
        SDL_SetError(
            (std::string("cannot map ") + gp2x::kDisplayDevice + ": " + std::strerror(map_error))
                .c_str());
        return nullptr;
    }
    SDL_Surface* screen =
        SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, SDL_FULLSCREEN);
    if (screen == nullptr) {
        munmap(mapped, kDisplayBytes);
        return nullptr;
    }
    display = mapped;
    return screen;
}

// SDL_Flip as the console's SDL does it: the frame copied, without waiting for the display.
// Then the sound device is kept fed.
void show_frame(SDL_Surface* screen) {
    if (display != nullptr && screen->pitch == kScreenWidth * 2 && screen->w == kScreenWidth &&
        screen->h == kScreenHeight) {
        copy_in_bursts(display, screen->pixels, kDisplayBytes);
    }
    gp2x::keep_sound_ahead(gp2x::latest_ticks());
}

// The buttons are read once a frame; the console has no other input.
bool viewer_asked_to_end() {
    return (read_button_changes() >> kThisHandheld.end_button & 1) != 0;
}

}  // namespace platform
