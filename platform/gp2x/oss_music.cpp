// The music on the console: the shared module player (base/module_player) renders the module in
// the console's format (11025 Hz, 16-bit stereo) and the frame loop writes it into /dev/dsp
// (OSS), keeping the device about four fragments, the handheld's 4096-sample buffer, ahead
// of the clock; no thread. The device is set up as the console's driver wants it (the fragments
// before anything is written), opened once and closed at the end. The demo's clock is the wall
// clock alone, as on the console's SDL port.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/module_player.h"
#include "platform/gp2x/devices.h"
#include "platform/gp2x/gp2x_device.h"
#include "platform/gp2x/runtime/linux_calls.h"
#include "platform/module_feed/module_feed.h"
#include "platform/platform.h"

namespace {

// OSS's requests (linux/soundcard.h): _IOWR('P', n, int).
constexpr unsigned long kSetFragment = 0xC004500A;
constexpr unsigned long kStereo = 0xC0045003;
constexpr unsigned long kSetFormat = 0xC0045005;
constexpr unsigned long kSpeed = 0xC0045002;
constexpr int kSigned16LittleEndian = 0x10;

constexpr platform::AudioFormat kFormat = gp2x::kAudio;
// Fragments of 2^12 bytes, 1024 stereo frames (93 ms); eight of them in the device.
constexpr int kFragmentShift = 12;
constexpr int kFragmentFrames = (1 << kFragmentShift) / 4;
constexpr int kDeviceFragments = 8;
// How far ahead of the clock the device is kept: the handheld's buffer, four fragments.
constexpr std::int64_t kAheadFrames = kFormat.buffer_samples;
static_assert(kAheadFrames % kFragmentFrames == 0 &&
              kAheadFrames < kDeviceFragments * kFragmentFrames);

ModulePlayer player;
int device = -1;
bool playing = false;
std::int64_t frames_written = 0;
std::optional<Uint32> clock_start;
std::int16_t fragment[2 * kFragmentFrames];

void set(unsigned long request, int value) {
    // Only the order matters to the console's driver, which answers with what it does.
    ioctl(device, request, &value);
}

// Writes the next fragment of the music; at the module's end, or when the device fails, the
// music stops.
void write_fragment() {
    const auto frames = static_cast<int>(player.render(fragment, kFragmentFrames));
    const auto* bytes = reinterpret_cast<const char*>(fragment);
    int left = frames * 4;
    while (left > 0) {
        const int written = write(device, bytes, static_cast<std::size_t>(left));
        if (written <= 0) {
            if (written < 0 && errno == EINTR) {
                continue;
            }
            playing = false;
            return;
        }
        bytes += written;
        left -= written;
    }
    frames_written += frames;
    if (frames < kFragmentFrames) {
        playing = false;
    }
}

}  // namespace

namespace gp2x {

void keep_sound_ahead(Uint32 ticks) {
    if (!playing) {
        return;
    }
    // The sound's clock starts at the first frame: the device already holds what is ahead.
    if (!clock_start) {
        clock_start = ticks;
    }
    const std::int64_t due =
        kAheadFrames +
        std::int64_t{static_cast<Uint32>(ticks - *clock_start)} * kFormat.rate / 1000;
    while (playing && frames_written < due) {
        write_fragment();
    }
}

}  // namespace gp2x

namespace {

bool start() {
    // Without the display the demo goes straight to the menu: nothing is played.
    if (!gp2x::display_open()) {
        return true;
    }
    device = open(gp2x::kSoundDevice, O_WRONLY | O_CLOEXEC);
    if (device < 0) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: cannot open %s: %s\n",
                     gp2x::kSoundDevice, std::strerror(errno));
        return true;
    }
    set(kSetFragment, kDeviceFragments << 16 | kFragmentShift);
    set(kStereo, 1);
    set(kSetFormat, kSigned16LittleEndian);
    set(kSpeed, kFormat.rate);

    playing = open_demo_music(player, kFormat.rate);
    // The music starts now: the device gets its first fragments at once.
    while (playing && frames_written < kAheadFrames) {
        write_fragment();
    }
    return true;
}

// Nothing more is written; what the device holds plays out.
void stop() {
    playing = false;
    player.close();
}

void close_device() {
    if (device >= 0) {
        close(device);
        device = -1;
    }
}

// The console's clock is the wall clock alone, so the music is never asked where it is heard
// or to catch up.
static_assert(!gp2x::kDevice.clock_follows_sound);
const MusicOutput kOssMusic{start, no_sound_report, cannot_catch_up, stop, close_device};

}  // namespace

namespace platform {

const MusicOutput& start_music() {
    return started(kOssMusic);
}

}  // namespace platform
