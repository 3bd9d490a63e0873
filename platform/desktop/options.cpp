/*
 * Goes through the command line once, refusing the first bad argument with status 2 and only
 * noting requests for help or version, which are answered after the loop. A returned status means
 * the process should end with it; an empty result means the demo goes on. The window flag in the
 * caller's options also records that --window was seen, so it must be false on entry.
 */
#include "platform/desktop/options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "base/standard_output.h"
#include "base/timeline.h"

namespace platform {

namespace {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 8;

// The default scale is read from a fresh DesktopOptions, so the text follows the struct.
void print_usage(std::FILE* stream) {
    std::fprintf(stream,
                 "usage: zentrova [--window [SCALE]]\n"
                 "Plays the %d-second demo full screen. Its data is the folder ZENTROVA_DATA "
                 "names, else\n"
                 "data/ beside the program, else the installed data, else data/ in the working "
                 "directory.\n"
                 "  --window [SCALE]  play it in a window SCALE times the 320x240 screen (%d to "
                 "%d, default %d)\n"
                 "  --help            show this and exit\n"
                 "  --version         show the version and exit\n"
                 "Escape, Return, keypad Enter, closing the window or Ctrl-C end it early.\n",
                 timeline::kDemoEnd / 1000, kMinScale, kMaxScale, DesktopOptions{}.window_scale);
}

// The whole text must be a number: "3x" stops at the x and is refused, as are an empty text, "0",
// "9" and a number too big for an int.
std::optional<int> parse_scale(std::string_view text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc{} || end != text.data() + text.size() || scale < kMinScale ||
        scale > kMaxScale) {
        return std::nullopt;
    }
    return scale;
}

// The precision in %.*s is needed because a string_view need not end in a null.
int refuse(const char* what, std::string_view argument) {
    std::fprintf(stderr, "zentrova: %s '%.*s'\n", what, static_cast<int>(argument.size()),
                 argument.data());
    print_usage(stderr);
    return 2;
}

int refuse_scale(const char* scale) {
    std::fprintf(stderr,
                 "zentrova: the window's scale must be a whole number from %d to %d, not '%s'\n",
                 kMinScale, kMaxScale, scale);
    print_usage(stderr);
    return 2;
}

}  // namespace

std::optional<int> read_desktop_options(int argc, char** argv, DesktopOptions& options) {
    // --help and --version are honoured once the whole line has been found good.
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "--version") {
            (argument == "--help" ? help : version) = true;
            continue;
        }
        // A second --window is refused here, and so is a number that does not directly follow it,
        // such as the 3 in "--window 2 3".
        if (argument != "--window" || options.window) {
            return refuse("unexpected argument", argument);
        }
        options.window = true;
        // The scale is optional: a following number is it, a following option is not.
        if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            // Advancing i consumes the scale, so the loop does not meet it again as an argument.
            // "-1" does not start with two dashes, so it is read as a scale and refused.
            const auto scale = parse_scale(argv[++i]);
            if (!scale) {
                return refuse_scale(argv[i]);
            }
            options.window_scale = *scale;
        }
    }
    // Help wins when both were asked for.
    if (help) {
        print_usage(stdout);
        return finish_standard_output("zentrova", "the help");
    }
    if (version) {
        std::printf("zentrova %s\n", ZENTROVA_VERSION);
        return finish_standard_output("zentrova", "the version");
    }
    return std::nullopt;
}

}  // namespace platform
