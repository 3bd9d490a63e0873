#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/reference/image.h"

// A fresh folder under the system's temp folder, removed when this goes out of scope unless
// keep() was called (to look at the frames of a failing comparison).
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// Runs the capture tool in `folder` (which holds data/) with these arguments; returns its exit
// status and what it printed on standard output.
struct CaptureResult {
    int status;
    std::string output;
};
CaptureResult run_capture(const std::filesystem::path& folder,
                          const std::vector<std::string>& arguments);

// The frame that the capture tool wrote as a PNG, back in 5-6-5. Nothing if the file is missing,
// unreadable or not a 320x240 frame whose channels are 5/6-bit fields widened by bit replication.
std::optional<reference::Image> read_frame_png(const std::filesystem::path& path);

// Saves a 5-6-5 frame as a PNG in the capture tool's format, for looking at.
void write_frame_png(const std::filesystem::path& path, const reference::Image& frame);

// The capture tool's name for the frame at this demo time.
std::string frame_file(std::int32_t demo_time);

// Demo times joined with commas, for --times.
std::string times_argument(const std::vector<std::int32_t>& times);
