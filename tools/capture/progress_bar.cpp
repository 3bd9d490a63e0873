/*
 * Formats a one-line progress bar and keeps it current on stderr. update() drops calls that come
 * too soon after the last drawing, draw() reads the clock and terminal width afresh and has
 * progress_line() build the text, and clear() erases it. The drawn_ flag ties them together: it
 * lets the first update through at once and makes clear() do nothing when no line is showing.
 */
#include "tools/capture/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kDefaultWidth = 80;

int terminal_width() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return kDefaultWidth;
}

}  // namespace

std::string progress_line(const std::string& label, std::int64_t done, std::int64_t total,
                          double elapsed, int width) {
    const double fraction = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
    char figures[96];
    if (done > 0 && done < total) {
        // Assumes the rest goes at the average speed so far: 25 of 100 after 10 s gives 10 * 75 /
        // 25 = 30 s. The test above also keeps done from being zero in this division.
        const double left = elapsed * double(total - done) / double(done);
        std::snprintf(figures, sizeof figures, " %3d%% %lld/%lld, %.0f s left", int(fraction * 100),
                      static_cast<long long>(done), static_cast<long long>(total), left);
    } else {
        std::snprintf(figures, sizeof figures, " %3d%% %lld/%lld", int(fraction * 100),
                      static_cast<long long>(done), static_cast<long long>(total));
    }
    // One column stays free so the terminal never wraps the line.
    const int bar_width =
        width - 1 - static_cast<int>(label.size() + std::string(figures).size()) - 3;
    // Too narrow for a useful bar, so only the text is kept, cut to fit. The max() stops a width
    // of 0 from becoming a huge unsigned length.
    if (bar_width < 10) {
        return (label + figures).substr(0, static_cast<std::size_t>(std::max(width - 1, 0)));
    }
    const int filled = static_cast<int>(fraction * bar_width);
    return label + " [" + std::string(filled, '#') + std::string(bar_width - filled, '.') + "]" +
           figures;
}

ProgressBar::ProgressBar(std::string label, std::int64_t total)
    : label_(std::move(label)),
      total_(total),
      visible_(isatty(STDERR_FILENO) != 0),
      started_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    clear();
}

void ProgressBar::update(std::int64_t done) {
    if (!visible_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Reaching the total bypasses the interval, so the finished state is drawn even right after
    // another redraw.
    if (drawn_ && now - last_drawn_ < kRedrawInterval && done < total_) {
        return;
    }
    last_drawn_ = now;
    draw(done);
}

void ProgressBar::draw(std::int64_t done) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
    const std::string line = progress_line(label_, done, total_, elapsed.count(), terminal_width());
    // The erase sequence after the text removes what a longer previous line left behind.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::clear() {
    if (drawn_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        drawn_ = false;
    }
}
