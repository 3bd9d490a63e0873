/*
 * Gives tests the means to run the capture tool and to look at what it left behind. run_capture
 * puts the tool's path before the arguments and hands them to run_program; the other helpers work
 * on the folder, the frames and the log text that come of it. frame_file and frame_time are
 * inverses through the name pattern, so the two must change together.
 */
#include "tests/support/capture_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tools/capture/png_frame_reader.h"

#ifndef ZENTROVA_CAPTURE_TOOL
#error "ZENTROVA_CAPTURE_TOOL must name the zentrova-capture binary"
#endif

namespace fs = std::filesystem;

std::string capture_tool() {
    return ZENTROVA_CAPTURE_TOOL;
}

RunResult run_capture(const fs::path& folder, const std::vector<std::string>& arguments,
                      RunSetup setup) {
    std::vector<std::string> argv = {capture_tool()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The folder argument replaces whatever folder the caller left in setup, which is a copy.
    setup.folder = folder;
    return run_program(argv, setup);
}

Frame read_frame(const fs::path& png) {
    std::string error;
    auto frame = read_png_frame(png.string(), error);
    if (!frame) {
        throw std::runtime_error(png.string() + ": " + error);
    }
    return std::move(*frame);
}

std::string frame_file(std::int32_t demo_time) {
    char name[32];
    // The zeros pad to six characters, sign included: 5000 gives t005000.png and -5 gives
    // t-00005.png.
    std::snprintf(name, sizeof name, "t%06d.png", demo_time);
    return name;
}

int frame_time(const fs::path& png) {
    // Drops the leading letter and reads the rest as decimal in spite of its zeros: t005000.png
    // gives 5000. A name with no number there makes std::stoi throw.
    return std::stoi(png.stem().string().substr(1));
}

// A directory is listed in no particular order, hence the sort; a folder that cannot be opened
// throws.
std::vector<fs::path> frame_files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    // Names carry the demo time in six digits, so name order is time order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string times_argument(const std::vector<std::int32_t>& times) {
    std::string text;
    for (const std::int32_t t : times) {
        // The comma goes before every item but the first, so {0, 40} gives "0,40" and an empty
        // list an empty string.
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(t);
    }
    return text;
}

std::vector<std::string> warning_lines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("zentrova: ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

bool has_sanitizer_report(const std::string& log) {
    // AddressSanitizer and LeakSanitizer sign their reports with their names, while UBSan's lines
    // say "runtime error:".
    return log.find("Sanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos;
}

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
