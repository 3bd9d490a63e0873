#pragma once

#include <optional>

namespace platform {

// What the desktop's command line asks for: full screen (the default), or a window at a whole
// multiple of the 320x240 screen.
struct DesktopOptions {
    bool window = false;
    int window_scale = 3;
};

// Reads `zentrova [--window [SCALE]] [--help] [--version]`. For anything it does not take,
// wherever it stands and whatever comes with it, prints the usage on stderr and returns status 2;
// otherwise, for --help or --version, prints the usage or the version on stdout and returns
// status 0; otherwise fills `options` and returns nothing.
std::optional<int> read_desktop_options(int argc, char** argv, DesktopOptions& options);

}  // namespace platform
