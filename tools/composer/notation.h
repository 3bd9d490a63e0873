// The compact text the song is written in, and a builder that turns it into a pattern.
//
// Tonal tracks hold one token per row, separated by spaces. A '|' marks a bar line; it must
// fall a whole number of 16-row bars after the track's start, which catches miscounts.
//   .      nothing this row          .7     seven empty rows
//   A-3    note (C-0 .. B-7, '#' for sharps) on the track's instrument
//   2C note at volume 0x2C (hex, 00..40)
//   ==     key off
//   any token may end in /Exx for an effect, e.g. ./F7D sets 125 BPM on an empty row.
// Drum tracks hold one character per row: K kick, S snare, R roll stroke, s soft snare,
// H hat, h soft hat, O open hat, C crash, W sweep, '.' nothing; spaces are skipped and '|'
// is a bar line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/composer/instruments.h"
#include "tools/composer/xm_module.h"

namespace composer {

// Parses "A-3", "C#5" into an XM note number (1 = C-0); throws on anything else.
uint8_t parseNote(std::string_view name);

// `text` repeated `times` times.
std::string repeat(std::string_view text, int times);

class PatternBuilder {
  public:
    PatternBuilder(int rows, int channels) : pattern_(rows, channels) {}

    // Writes a tonal track from `startRow`; returns the row after its last token.
    int track(int channel, Ins instrument, std::string_view text, int startRow = 0);
    int drums(int channel, std::string_view text, int startRow = 0);
    void note(int row, int channel, Ins instrument, std::string_view note, int volume = -1);
    void note(int row, int channel, Ins instrument, uint8_t note, int volume = -1);
    void effect(int row, int channel, uint8_t effect, uint8_t param);

    // Copies a channel's notes `delay` rows later into another channel, quieter and panned;
    // defaultVolume stands for notes that carry no volume of their own.
    void echo(int from, int to, int delay, int defaultVolume, int volumePercent, uint8_t panning);

    int rows() const { return pattern_.rows; }
    const XmPattern& pattern() const { return pattern_; }

  private:
    XmCell& cell(int row, int channel);
    XmPattern pattern_;
};

}  // namespace composer
