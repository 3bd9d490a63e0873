#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A directory of its own under the system's temporary folder, removed with everything in it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct CaptureRun {
    int status = -1;  // the exit status, or -1 if the tool died from a signal
    std::string log;  // everything it wrote to stderr
};

// Runs zentrova-capture with these arguments from dir, where its data/ folder is.
CaptureRun run_capture(const std::filesystem::path& dir, const std::string& args);

// The largest resident size, in kB, that any finished child process of this one reached.
long children_peak_kb();

// The demo's own warning lines ("zentrova: ..."), in order.
std::vector<std::string> warning_lines(const std::string& log);

// Whether AddressSanitizer, LeakSanitizer or UBSan said anything.
bool has_sanitizer_report(const std::string& log);

// A captured frame: 320x240 5-6-5 pixels, recovered exactly from the PNG's widened channels.
using Frame = std::vector<std::uint16_t>;
inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

Frame read_frame(const std::filesystem::path& png);

// The frame files of a capture, in demo-time order.
std::vector<std::filesystem::path> frame_files(const std::filesystem::path& dir);

// A frame's demo time, from its name.
int frame_time(const std::filesystem::path& png);

std::string file_bytes(const std::filesystem::path& path);
