// zentrova-capture: renders the demo's frames headless on a virtual clock.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"
#include "tools/capture/headless_demo.h"
#include "tools/capture/png_frame.h"

namespace {

void print_table(const BlockDelayTable& delays) {
    for (int row = 0; row < kBlockRows; ++row) {
        for (int column = 0; column < kBlockColumns; ++column) {
            std::printf(column == 0 ? "%d" : " %d", delays[row * kBlockColumns + column]);
        }
        std::printf("\n");
    }
}

std::string frame_path(const std::string& dir, std::int32_t demo_time) {
    char name[32];
    std::snprintf(name, sizeof name, "/t%06d.png", demo_time);
    return dir + name;
}

int capture(const CaptureOptions& options) {
    HeadlessDemo demo;
    if (options.print_table) {
        print_table(demo.delays());
        return 0;
    }
    if (!options.frames_dir.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(options.frames_dir, failure);
        if (failure) {
            std::fprintf(stderr, "zentrova-capture: cannot create %s: %s\n",
                         options.frames_dir.c_str(), failure.message().c_str());
            return 1;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    for (const std::int32_t demo_time : options.schedule) {
        demo.render(demo_time);
        std::string error;
        if (!options.frames_dir.empty() &&
            !write_png_frame(frame_path(options.frames_dir, demo_time), demo.pixels(), error)) {
            std::fprintf(stderr, "zentrova-capture: %s\n", error.c_str());
            return 1;
        }
    }
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "zentrova-capture: %zu frames, demo time %d to %d ms, in %.1f s\n",
                 options.schedule.size(), options.schedule.front(), options.schedule.back(),
                 taken.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parse_capture_options(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "zentrova-capture: %s\n%s", error.c_str(), kCaptureUsage);
        return 2;
    }
    return capture(*options);
}
