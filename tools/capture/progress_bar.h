#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A single line on stderr, redrawn in place, showing how far a long job is and how long it has
// left. Draws nothing unless stderr is a terminal, so logs and pipes stay clean.
class ProgressBar {
  public:
    ProgressBar(std::string label, std::int64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws for `done` of the total, at most a few times a second.
    void update(std::int64_t done);
    // Clears the line, leaving the terminal as it was.
    void clear();

  private:
    void draw(std::int64_t done);

    std::string label_;
    std::int64_t total_;
    bool visible_ = false;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point last_drawn_;
};

// A line of the bar for `done` of `total` after `elapsed` seconds, `width` characters wide.
std::string progress_line(const std::string& label, std::int64_t done, std::int64_t total,
                          double elapsed, int width);
