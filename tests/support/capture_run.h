#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "tests/support/program_run.h"

// The capture tool built with these tests.
std::string capture_tool();

// Runs the capture tool in `folder` (where its data/ folder is), as a user would.
RunResult run_capture(const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments, RunSetup setup = {});

// A captured frame: 320x240 5-6-5 pixels, read back exactly; throws with the reason if the file
// is not a frame the capture tool wrote.
using Frame = std::vector<std::uint16_t>;
Frame read_frame(const std::filesystem::path& png);

// The capture tool's name for the frame at this demo time, and a frame's demo time from its name.
std::string frame_file(std::int32_t demo_time);
int frame_time(const std::filesystem::path& png);

// The frame files of a capture, in demo-time order.
std::vector<std::filesystem::path> frame_files(const std::filesystem::path& folder);

// Demo times joined with commas, for --times.
std::string times_argument(const std::vector<std::int32_t>& times);

// The demo's own warning lines ("zentrova: ..."), in order.
std::vector<std::string> warning_lines(const std::string& log);

// Whether AddressSanitizer, LeakSanitizer or UBSan said anything.
bool has_sanitizer_report(const std::string& log);

std::string file_bytes(const std::filesystem::path& path);
