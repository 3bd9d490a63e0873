// The music on the console: the shared module player (base/module_player) renders the module at
// the rate /dev/dsp (OSS) says it plays at, 16-bit stereo, and the frame loop hands the device
// what it has room for, keeping it about four fragments, the handheld's 4096-sample buffer, ahead
// of the clock; no thread. The device is opened without waiting and never waited on: a device
// that is busy, plays slower than it said or not at all costs the sound, never a frame. It is
// set up as the console's driver wants it (the fragments before anything is written), without
// asking how full it is (SNDCTL_DSP_GETOSPACE asked too early has crashed the F100's kernel),
// opened once and closed at the end. The demo's clock is the wall clock alone, as on the
// console's SDL port.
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
constexpr int kFrameBytes = 4;  // 16-bit stereo
// Fragments of 2^12 bytes, 1024 stereo frames (93 ms at 11025 Hz); eight of them in the device.
constexpr int kFragmentShift = 12;
constexpr int kFragmentFrames = (1 << kFragmentShift) / kFrameBytes;
constexpr int kDeviceFragments = 8;
// How far ahead of the clock the device is kept: the handheld's buffer, four fragments.
constexpr std::int64_t kAheadFrames = kFormat.buffer_samples;
static_assert(kAheadFrames % kFragmentFrames == 0 &&
              kAheadFrames < kDeviceFragments * kFragmentFrames);

ModulePlayer player;
int device = -1;
// What the device said it plays at.
int rate = kFormat.rate;
// Whether the player has music left to render.
bool rendering = false;
// Sample frames of the music rendered so far, handed to the device or skipped.
std::int64_t music_frames = 0;
std::optional<Uint32> clock_start;
// The latest rendered fragment, and the part of it the device has not taken yet.
std::int16_t fragment[2 * kFragmentFrames];
const char* unwritten = nullptr;
int unwritten_bytes = 0;
int fragment_bytes = 0;

// Asks the device for `value`; it does what it answers, and one that does not answer (a file)
// takes what is asked.
int ask(unsigned long request, int value) {
    ioctl(device, request, &value);
    return value;
}

// Renders the next fragment of the music, replacing whatever the device had not taken of the
// last; at the module's end the music stops.
void render_fragment() {
    const auto frames = static_cast<int>(player.render(fragment, kFragmentFrames));
    music_frames += frames;
    unwritten = reinterpret_cast<const char*>(fragment);
    unwritten_bytes = fragment_bytes = frames * kFrameBytes;
    if (frames < kFragmentFrames) {
        rendering = false;
    }
}

// Hands the device what it has room for of the fragment: true when it took all of it. When the
// device fails, nothing more is played.
bool write_unwritten() {
    while (unwritten_bytes > 0) {
        const int written = write(device, unwritten, static_cast<std::size_t>(unwritten_bytes));
        if (written > 0) {
            unwritten += written;
            unwritten_bytes -= written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written == 0 || errno == EAGAIN) {
            return false;
        } else {
            rendering = false;
            unwritten_bytes = 0;
            return false;
        }
    }
    return true;
}

}  // namespace

namespace gp2x {

void keep_sound_ahead(Uint32 ticks) {
    if (!rendering && unwritten_bytes == 0) {
        return;
    }
    // The sound's clock starts at the first frame: the device already holds what is ahead.
    if (!clock_start) {
        clock_start = ticks;
    }
    const std::int64_t due =
        kAheadFrames + std::int64_t{static_cast<Uint32>(ticks - *clock_start)} * rate / 1000;
    while (write_unwritten() && rendering && music_frames < due) {
        render_fragment();
    }
    // A device that plays slower than it said fills up and the music falls behind the picture:
    // once it is a whole buffer late it skips to where it should be. A fragment the device has
    // taken part of is finished first, so that the device stays on whole sample frames.
    const bool fragment_begun = unwritten_bytes > 0 && unwritten_bytes < fragment_bytes;
    if (!fragment_begun && due - music_frames > kAheadFrames) {
        while (rendering && music_frames < due) {
            render_fragment();
        }
    }
}

}  // namespace gp2x

namespace {

bool start() {
    // Without the display the demo goes straight to the menu: nothing is played.
    if (!gp2x::display_open()) {
        return true;
    }
    // A device another program holds would make the open wait.
    device = open(gp2x::kSoundDevice, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (device < 0) {
        std::fprintf(stderr, "zentrova: cannot open audio, running silent: cannot open %s: %s\n",
                     gp2x::kSoundDevice, std::strerror(errno));
        return true;
    }
    ask(kSetFragment, kDeviceFragments << 16 | kFragmentShift);
    const int stereo = ask(kStereo, 1);
    const int format = ask(kSetFormat, kSigned16LittleEndian);
    rate = ask(kSpeed, kFormat.rate);
    if (stereo != 1 || format != kSigned16LittleEndian) {
        std::fprintf(stderr,
                     "zentrova: cannot open audio, running silent: %s plays %s in format 0x%x, "
                     "not 16-bit little-endian stereo\n",
                     gp2x::kSoundDevice, stereo == 1 ? "stereo" : "mono", format);
        return true;
    }

    rendering = open_demo_music(player, rate, gp2x::kMaxModuleBytes);
    // The music starts now: the device gets its first fragments at once.
    while (write_unwritten() && rendering && music_frames < kAheadFrames) {
        render_fragment();
    }
    return true;
}

// Nothing more is written; what the device holds plays out.
void stop() {
    rendering = false;
    unwritten_bytes = 0;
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
