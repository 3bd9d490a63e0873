#pragma once

#include <filesystem>

// A tiny module for timing tests: one channel, one instrument whose looped sample holds one
// constant level, and one note. The note starts at a known row and sounds until the module
// ends; its vibrato uses the random waveform, so the player draws from rand() while it plays.
// The last row jumps back to the start, which a module played once must not follow.
struct ClickModule {
    int rows = 48;
    int note_row = 32;
    int speed = 6;  // ticks per row
    int bpm = 125;  // a tick lasts 2.5 / bpm seconds

    double seconds_at_row(int row) const { return row * speed * 2.5 / bpm; }
};

void write_click_module(const std::filesystem::path& path, const ClickModule& module);
