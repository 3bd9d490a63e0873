/*
 * Runs the capture tool as a child process and turns what it leaves behind, a stderr log and PNG
 * frames, into values a test can compare. A ScratchDir gives the run a folder that lives as long
 * as the object. run_capture keeps its log in the folder it runs in, and the log's text then goes
 * to warning_lines and has_sanitizer_report. Frames are listed by frame_files and decoded by
 * read_frame.
 */
#include "tests/reliability/capture_run.h"

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "zentrova-reliability-XXXXXX").string();
    // mkdtemp makes the folder and overwrites the X's in place, so pattern holds the real name
    // only after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory");
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    fs::remove_all(path_, ignored);
}

CaptureRun run_capture(const fs::path& dir, const std::string& args) {
    const fs::path log = dir / "capture.log";
    // The shell splits args into words, so an argument with spaces needs its own quotes. Each run
    // truncates the log of the one before.
    const std::string command = "cd '" + dir.string() + "' && '" CAPTURE_TOOL "' " + args +
                                " >/dev/null 2>'" + log.string() + "'";
    const int raw = std::system(command.c_str());
    CaptureRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.log = file_bytes(log);
    return run;
}

long children_peak_kb() {
    rusage usage{};
    // This is a high-water mark over all children waited for so far. It never falls, so it can't
    // be pinned on the latest run.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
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
    return log.find("Sanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos;
}

Frame read_frame(const fs::path& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        throw std::runtime_error("cannot read " + png.string());
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (image.width != kWidth || image.height != kHeight ||
        !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("not a 320x240 frame: " + png.string());
    }
    Frame frame(rgb.size() / 3);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Keeps the top 5, 6 and 5 bits: (255, 128, 8) becomes 31, 32 and 1, packed as 0xFC01.
        frame[i] = static_cast<std::uint16_t>((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 |
                                              rgb[3 * i + 2] >> 3);
    }
    return frame;
}

std::vector<fs::path> frame_files(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    // Names carry the demo time in six digits, so name order is time order.
    std::sort(files.begin(), files.end());
    return files;
}

int frame_time(const fs::path& png) {
    // Drops the one letter before the digits; stoi ignores leading zeros, so f020000.png gives
    // 20000.
    return std::stoi(png.stem().string().substr(1));
}

std::string file_bytes(const fs::path& path) {
    // A file that can't be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
