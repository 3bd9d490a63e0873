// Drives the console build's picture harness (zentrova-clocked.gpe: the shipped program whose
// clock is read from /dev/zentrova-clock) under qemu-user, one frame at a time, and compares
// every frame it shows on the /dev/fb0 stand-in with the capture's own drawing of the same demo
// time (HeadlessDemo: the demo's start-up and layer table, as zentrova-capture draws).
//
//   gp2x-frame-driver ROOT SCHEDULE [STRACE_LOG] -- EMULATOR... PROGRAM
//   gp2x-frame-driver --last DISPLAY
//
// The second form compares a /dev/fb0 stand-in left by a whole run with the capture's last frame
// at 60 fps.
//
// ROOT is the emulator's -L folder: ROOT/dev/fb0 (a file), ROOT/dev/GPIO and
// ROOT/dev/zentrova-clock (FIFOs, made here), and whatever else the caller put there (a
// /dev/dsp file, or none). SCHEDULE is the demo times: "edges" for the capture's 60 fps
// schedule with every layer window's first and last millisecond and the one after each, or
// "fps:N" for N frames a second. Run from the project root: both the program and HeadlessDemo
// read data/ there.
//
// The program reads /dev/GPIO once at the top of each frame, then the clock: the driver hands it
// a button word, waits until the word is taken (the frame before is on the display by then, and
// the program waits on the clock), reads the display, and then hands it the frame's time. Last,
// once the program has ended, the display holds the last frame.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/screen_format.h"
#include "base/timeline.h"
#include "shell/layer_table.h"
#include "tools/capture/frame_schedule.h"
#include "tools/capture/headless_demo.h"

namespace {

constexpr std::size_t kDisplayBytes = std::size_t{kScreenPixels} * 2;
// Where the harness's clock starts: any value, far from 0 so the clock base does not wrap.
constexpr std::uint32_t kClockStart = 1000000;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "gp2x-frame-driver: %s\n", why.c_str());
    std::exit(1);
}

FrameSchedule schedule_named(const std::string& name) {
    if (name.rfind("fps:", 0) == 0) {
        return schedule_at_fps(std::stoi(name.substr(4)));
    }
    if (name != "edges") {
        fail("unknown schedule " + name);
    }
    FrameSchedule times = schedule_at_fps(60);
    const std::int32_t last = times.back();
    for (const LayerRow& row : kLayerTable) {
        for (const std::int32_t edge : {row.window.start, row.window.end}) {
            for (const std::int32_t time : {edge - 1, edge}) {
                if (time >= timeline::kMusicStart && time < last) {
                    times.push_back(time);
                }
            }
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

void make_fifo(const std::string& path) {
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) {
        fail("cannot make " + path + ": " + std::strerror(errno));
    }
}

void write_word(int fd, std::uint32_t word) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
        static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    if (write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) {
        fail(std::string("cannot write to a FIFO: ") + std::strerror(errno));
    }
}

struct Program {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;

    void check() {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
        }
    }
};

// Waits until the FIFO is empty (the program took the word): true; false when the program ended
// first.
bool wait_taken(int fd, Program& program) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        int unread = 0;
        if (ioctl(fd, FIONREAD, &unread) != 0) {
            fail(std::string("FIONREAD: ") + std::strerror(errno));
        }
        if (unread == 0) {
            return true;
        }
        program.check();
        if (program.ended) {
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            fail("the program took no word for a minute");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

std::vector<std::uint8_t> read_display(const std::string& path) {
    std::vector<std::uint8_t> bytes(kDisplayBytes);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        fail("cannot read " + path);
    }
    std::fclose(file);
    return bytes;
}

// The headless demo's screen as the console's display holds it: 5-6-5, little-endian.
std::vector<std::uint8_t> display_bytes(const HeadlessDemo& demo) {
    std::vector<std::uint8_t> bytes(kDisplayBytes);
    const std::uint16_t* pixels = demo.pixels();
    for (int i = 0; i < kScreenPixels; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(pixels[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    }
    return bytes;
}

// The capture's frames, drawn in the schedule's order.
class Reference {
  public:
    bool matches(std::int32_t time, const std::vector<std::uint8_t>& shown) {
        demo_.render(time);
        return display_bytes(demo_) == shown;
    }

  private:
    HeadlessDemo demo_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--last") {
        const FrameSchedule times = schedule_at_fps(60);
        HeadlessDemo demo;
        for (std::size_t frame = 0; frame + 1 < times.size(); ++frame) {
            demo.render(times[frame]);
        }
        demo.render(times.back());
        if (read_display(argv[2]) != display_bytes(demo)) {
            std::printf("the display does not hold the capture's last frame (demo time %d)\n",
                        times.back());
            return 1;
        }
        std::printf("the display holds the capture's last frame (demo time %d)\n", times.back());
        return 0;
    }
    int separator = 1;
    while (separator < argc && std::string(argv[separator]) != "--") {
        ++separator;
    }
    if (separator < 3 || separator > 4 || separator + 2 >= argc) {
        std::fprintf(
            stderr, "usage: gp2x-frame-driver ROOT SCHEDULE [STRACE_LOG] -- EMULATOR... PROGRAM\n");
        return 2;
    }
    const std::string root = argv[1];
    const FrameSchedule times = schedule_named(argv[2]);
    const std::string strace_log = separator == 4 ? argv[3] : "";
    const std::string display = root + "/dev/fb0";
    const std::string buttons_path = root + "/dev/GPIO";
    const std::string clock_path = root + "/dev/zentrova-clock";
    make_fifo(buttons_path);
    make_fifo(clock_path);
    // Both ends here, so neither open waits and the FIFOs never see an end of file.
    const int buttons = open(buttons_path.c_str(), O_RDWR);
    const int clock = open(clock_path.c_str(), O_RDWR);
    if (buttons < 0 || clock < 0) {
        fail("cannot open the FIFOs");
    }
    Reference reference;

    std::vector<std::string> command(argv + separator + 1, argv + argc);
    command.insert(command.begin() + 1, {"-L", root});
    if (!strace_log.empty()) {
        command.insert(command.begin() + 1, {"-D", strace_log, "-strace"});
    }
    Program program;
    program.pid = fork();
    if (program.pid == 0) {
        std::vector<char*> args;
        for (std::string& arg : command) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        close(buttons);
        close(clock);
        execvp(args[0], args.data());
        _exit(127);
    }

    // The clock base, read once the music has started.
    write_word(clock, kClockStart);
    std::size_t shown = 0;
    std::size_t differing = 0;
    const auto compare = [&](std::size_t frame) {
        if (!reference.matches(times[frame], read_display(display))) {
            if (differing < 10) {
                std::printf("frame at demo time %d differs\n", times[frame]);
            }
            ++differing;
        }
        ++shown;
    };
    for (std::size_t frame = 0; frame < times.size(); ++frame) {
        write_word(buttons, 0);
        if (!wait_taken(buttons, program)) {
            fail("the program ended before the frame at demo time " + std::to_string(times[frame]));
        }
        if (frame > 0) {
            compare(frame - 1);
        }
        write_word(clock, kClockStart - static_cast<std::uint32_t>(timeline::kMusicStart) +
                              static_cast<std::uint32_t>(times[frame]));
    }
    // The last frame ends the demo: the program shuts down and is gone.
    while (!program.ended) {
        program.check();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    compare(times.size() - 1);
    if (!WIFEXITED(program.status) || WEXITSTATUS(program.status) != 0) {
        fail("the program ended with status " + std::to_string(program.status));
    }
    std::printf(
        "%zu frames from demo time %d to %d shown on the display, %zu differ from the capture's\n",
        shown, times.front(), times.back(), differing);
    return differing == 0 && shown == times.size() ? 0 : 1;
}
