// zentrova-capture: renders the demo's frames headless on a virtual clock, and records it as
// PNG frames, a WAV of its music or a video.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/standard_output.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"

int main(int argc, char** argv) {
    // Every PNG frame takes and frees deflate's few hundred KB of state. By default the freed top
    // of the heap goes back to the kernel each time and faults back in for the next frame, which
    // cost more system time than writing the files; 64 MB of slack keeps it.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    std::string error;
    const auto options =
        parse_capture_options(std::vector<std::string>(argv + 1, argv + argc), error);
    // Two outputs that are one file would overwrite each other, found out only at the end.
    if (!options || !check_distinct_outputs(*options, error)) {
        std::fprintf(stderr, "zentrova-capture: %s\n%s", error.c_str(), kCaptureUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kCaptureUsage, stdout);
        return finish_standard_output("zentrova-capture", "the help");
    }
    if (options->version) {
        std::printf("zentrova-capture %s\n", ZENTROVA_VERSION);
        return finish_standard_output("zentrova-capture", "the version");
    }
    // Without any data folder every frame would be black and the music silent; the block delay
    // table and the timeline need no data.
    if (!options->print_table && !options->print_timeline &&
        !find_data_folder("zentrova-capture")) {
        return 1;
    }
    return run_capture(*options);
}
