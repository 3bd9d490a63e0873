#include "tools/composer/song.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/timeline.h"
#include "tools/composer/instruments.h"
#include "tools/composer/notation.h"

namespace composer {
namespace {

enum Channel : int {
    kKickCh,
    kSnareCh,
    kHatCh,
    kBassCh,
    kPad1Ch,
    kPad2Ch,
    kPad3Ch,
    kArpCh,
    kLeadCh,
    kEchoCh,
    kBellCh,
    kBell2Ch,
    kCrashCh,
    kSweepCh,
    kChannelCount,
};

// The demo's clock reads the music's start time when the music starts, so a scene at demo
// time t plays against music time t minus that.
constexpr int32_t cue(int32_t demoMs) {
    return demoMs - timeline::kMusicStart;
}

// Six ticks per row; a tick lasts 2.5 / bpm seconds.
constexpr int kRowTicks = 6;

struct SectionTiming {
    int64_t startUs;  // music time of the section's first row
    int64_t rowUs;
};
constexpr int kLeadVolume = 54;  // the lead sample's own volume, for its echo
constexpr std::string_view kEmptyBar = "................";

// ---------------------------------------------------------------------------------------------
// Helpers that spell out the recurring parts of a section.

// Pads: one three-note chord per `rowsEach` rows on the three pad channels.
void pads(PatternBuilder& b, std::string_view chords, int rowsEach, int volume, int startRow = 0) {
    int row = startRow;
    size_t pos = 0;
    while (pos < chords.size()) {
        size_t bar = chords.find('|', pos);
        if (bar == std::string_view::npos) {
            bar = chords.size();
        }
        std::string_view chord = chords.substr(pos, bar - pos);
        int voice = 0;
        for (size_t i = 0; i < chord.size();) {
            if (chord[i] == ' ') {
                ++i;
                continue;
            }
            b.note(row, kPad1Ch + voice, Ins::kPad, chord.substr(i, 3), volume);
            ++voice;
            i += 3;
        }
        row += rowsEach;
        pos = bar + 1;
    }
}

// Arpeggio over chords of three notes: `figure` holds one step per row, digits 0-2 pick a
// chord note, 3-5 the same an octave up, '.' rests; it repeats over each chord's rows.
void arpeggio(PatternBuilder& b, int channel, Ins instrument, std::string_view chords, int rowsEach,
              std::string_view figure, int volume, int startRow = 0) {
    int row = startRow;
    size_t pos = 0;
    while (pos < chords.size()) {
        size_t bar = chords.find('|', pos);
        if (bar == std::string_view::npos) {
            bar = chords.size();
        }
        std::string_view chord = chords.substr(pos, bar - pos);
        std::vector<uint8_t> notes;
        for (size_t i = 0; i < chord.size();) {
            if (chord[i] == ' ') {
                ++i;
                continue;
            }
            notes.push_back(parseNote(chord.substr(i, 3)));
            i += 3;
        }
        for (int step = 0; step < rowsEach; ++step) {
            const char c = figure[step % figure.size()];
            if (c != '.') {
                const int index = c - '0';
                const auto n = static_cast<uint8_t>(notes.at(index % 3) + 12 * (index / 3));
                b.note(row + step, channel, instrument, n, volume);
            }
        }
        row += rowsEach;
        pos = bar + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// The sections. Bars are 16 rows of sixteenth notes. Key: A minor.

// Darkness before the static: a low chord swells, a few bells, noise rising into the static.
void intro(PatternBuilder& b, const SectionTiming&) {
    pads(b, "A-2 E-3 A-3", 16, 0x3C);
    b.track(kBassCh, Ins::kBass, ".8 A-1:20 .7");
    b.track(kBellCh, Ins::kBell, "E-5:18 .4 A-5:12 .4 B-5:10 .2 C-6:0C .2");
    b.track(kSweepCh, Ins::kSweep, ".6 C-5:30 .9");
}

// The static and the two words: a build-up, bells on the word pieces as they land.
void staticWords(PatternBuilder& b, const SectionTiming& at) {
    pads(b, "A-3 C-4 E-4", 16, 0x20);
    pads(b, "A-3 C-4 F-4 | G-3 B-3 D-4 | A-3 D-4 F-4 | G#3 B-3 E-4", 16, 0x2C, 32);
    b.drums(kHatCh,
            "h.h.h.h.h.h.h.h. | h.h.h.h.h.h.hhh. | h.H.h.H.h.H.h.H. | h.H.h.H.h.H.h.H. |"
            "hhHhhhHhhhHhhhHh | hhHhhhHhhhHhOhOh");
    b.drums(kKickCh,
            repeat("................", 2) + repeat("K...K...K...K...", 3) + "K...K...K...K.K.");
    b.drums(kSnareCh, repeat("................", 4) + "....S.......S... | s...s...R.R.RRRR");
    b.drums(kCrashCh, "................ | ................ | C...............");
    b.track(kBassCh, Ins::kBass,
            ".16 | A-1:28 .3 A-1:28 .3 A-1:2C .3 A-1:2C . A-2:28 . |"
            " F-1 . F-1 . F-2 . F-1 . F-1 . F-1 . F-2 . F-1 . |"
            " G-1 . G-1 . G-2 . G-1 . G-1 . G-1 . G-2 . G-1 . |"
            " D-2 . D-2 . D-3 . D-2 . D-2 . D-2 . D-3 . D-2 . |"
            " E-1 . E-1 . E-2 . E-1 . E-1 E-1 E-2 E-1 E-2 E-1 E-2 E-2");
    arpeggio(b, kArpCh, Ins::kPluck,
             "A-4 C-5 E-5 | A-4 C-5 F-5 | G-4 B-4 D-5 | A-4 D-5 F-5 |"
             "G#4 B-4 E-5",
             16, "0123", 0x1C, 32 - 16);
    b.track(kSweepCh, Ins::kSweep, ".77 C-5:34 .18");

    // Each letter piece of the two words gets a bell note as it lands, a rising figure per
    // word.
    const auto bells = [&](const std::array<int32_t, 6>& starts,
                           const std::array<const char*, 6>& notes) {
        for (size_t i = 0; i < starts.size(); ++i) {
            const int64_t offsetUs = int64_t{cue(starts[i])} * 1000 - at.startUs;
            const auto row = static_cast<int>((offsetUs + at.rowUs / 2) / at.rowUs);
            b.note(row, kBellCh, Ins::kBell, notes[i], 0x24);
        }
    };
    bells(timeline::kFirstWordPieceStarts, {"E-5", "A-5", "C-6", "D-6", "E-6", "G-6"});
    bells(timeline::kSecondWordPieceStarts, {"B-5", "D-6", "F-6", "E-6", "G#6", "B-6"});
}

// The title dissolves in: the theme, full band.
void theme(PatternBuilder& b, const SectionTiming&) {
    pads(b,
         "A-3 C-4 E-4 | A-3 C-4 F-4 | G-3 C-4 E-4 | G-3 B-3 D-4 |"
         "A-3 C-4 E-4 | A-3 C-4 F-4 | A-3 D-4 F-4 | G#3 B-3 E-4",
         16, 0x30);
    b.drums(kKickCh, repeat("K...K...K...K...", 8));
    b.drums(kSnareCh, repeat("....S.......S...", 3) + "....S.......S.RR |" +
                          repeat("....S.......S...", 3) + "....S...R.R.RRRR");
    b.drums(kHatCh, repeat("h.O.h.O.h.O.h.Oh", 8));
    b.drums(kCrashCh, "C............... |" + repeat(kEmptyBar, 3) + "| C...............");
    b.track(kBassCh, Ins::kBass,
            "A-1 . A-1 . A-2 . A-1 . A-1 . A-1 . A-2 . A-1 . |"
            " F-1 . F-1 . F-2 . F-1 . F-1 . F-1 . F-2 . F-1 . |"
            " C-2 . C-2 . C-3 . C-2 . C-2 . C-2 . C-3 . C-2 . |"
            " G-1 . G-1 . G-2 . G-1 . G-1 . G-1 . G-2 . G-1 . |"
            " A-1 . A-1 . A-2 . A-1 . A-1 . A-1 . A-2 . A-1 . |"
            " F-1 . F-1 . F-2 . F-1 . F-1 . F-1 . F-2 . F-1 . |"
            " D-2 . D-2 . D-3 . D-2 . D-2 . D-2 . D-3 . D-2 . |"
            " E-1 . E-1 . E-2 . E-1 . E-1 . E-2 . E-1 E-2 E-1 E-2");
    b.track(kLeadCh, Ins::kLead,
            "E-5 .3 A-4 . B-4 . C-5 .3 B-4 . A-4 . |"
            " C-5 .5 A-4 . F-4 .3 A-4 . C-5 . |"
            " G-4 .3 C-5 .3 E-5 .5 D-5 . |"
            " D-5 .7 B-4 .3 G-4 . == . |"
            " E-5 .3 A-5 .3 G-5 . E-5 . D-5 . C-5 . |"
            " C-5 .5 D-5 . E-5 .3 F-5 .3 |"
            " F-5 .3 E-5 .3 D-5 .3 C-5 .3 |"
            " B-4 .7 G#4 .3 B-4 . == .");
    b.echo(kLeadCh, kEchoCh, 3, kLeadVolume, 40, 0xD0);
    arpeggio(b, kArpCh, Ins::kPluck,
             "A-4 C-5 E-5 | A-4 C-5 F-5 | G-4 C-5 E-5 | G-4 B-4 D-5 |"
             "A-4 C-5 E-5 | A-4 C-5 F-5 | A-4 D-5 F-5 | G#4 B-4 E-5",
             16, "5.3.4.3.2.3.1.3.", 0x18);
    b.track(kBellCh, Ins::kBell,
            "E-6:20 .15 | .16 | G-6:1C .15 | .16 | E-6:20 .15 | .16 | F-6:1C .15 | .16");
}

// The tiles swap to the landscape: the band drops out, arpeggios climb, a roll leads on.
void tileSwap(PatternBuilder& b, const SectionTiming&) {
    pads(b, "F-3 A-3 E-4 | G-3 C-4 D-4", 16, 0x30);
    b.drums(kKickCh, "K............... | ................");
    b.drums(kHatCh, "h.h.h.h.hhhhhhhh | hhHhhhHhhhHhHHHH");
    b.drums(kSnareCh, "................ | s.s.s.s.R.R.RRRR");
    b.drums(kCrashCh, "C............... | ................");
    b.track(kBassCh, Ins::kBass, "F-1:34 .13 == . | G-1:30 .7 G-1 . G-1 . G-2 . G-2 .");
    b.track(kLeadCh, Ins::kLead, "== .15 | .16");
    arpeggio(b, kArpCh, Ins::kPluck, "F-4 A-4 E-5 | G-4 C-5 D-5", 16, "0120123434534545", 0x20);
    b.track(kBellCh, Ins::kBell, "C-6:24 .3 A-5:1C .3 E-5:18 .3 C-5:14 .3 | .16");
    b.track(kSweepCh, Ins::kSweep, ".13 C-5:38 .18");
}

// The drops fall: the groove.
void drops(PatternBuilder& b, const SectionTiming&) {
    pads(b, "G-3 C-4 E-4 | A-3 C-4 F-4 | G-3 C-4 E-4 | A-3 C-4 F-4 | A-3 C-4 F-4 | G-3 B-3 D-4", 16,
         0x28);
    b.drums(kKickCh, repeat("K..K..K...K..K..", 5) + "K..K..K...K.K.K.");
    b.drums(kSnareCh, repeat("....S..s....S.s.", 5) + "....S..s..R.RRRR");
    b.drums(kHatCh, repeat("hHhHhHhOhHhHhHhO", 6));
    b.drums(kCrashCh, "C............... |" + repeat(kEmptyBar, 3) + "| C...............");
    const std::string_view am = " A-1 . A-2 == . A-1 == G-2 . A-1 . E-2 == G-1 A-1 . |";
    const std::string_view dm = " D-2 . D-3 == . D-2 == C-3 . D-2 . A-2 == C-2 D-2 . |";
    b.track(kBassCh, Ins::kBass,
            std::string(am) + std::string(dm) + std::string(am) + std::string(dm) +
                " F-1 . F-2 == . F-1 == E-2 . F-1 . C-2 == E-1 F-1 . |"
                " G-1 . G-2 == . G-1 == F-2 . G-1 . D-2 == F-2 E-2 D-2");
    b.track(kLeadCh, Ins::kLead,
            ".16 | .16 |"
            " .4 E-5 . G-5 . A-5 .3 G-5 . E-5 . |"
            " D-5 .5 C-5 . A-4 .3 == .3 |"
            " .4 F-5 . E-5 . C-5 .3 A-4 . C-5 . |"
            " D-5 .7 B-4 .3 G-4 . == .");
    b.echo(kLeadCh, kEchoCh, 3, kLeadVolume, 40, 0xD0);
    // Chord stabs on the off-beats.
    arpeggio(b, kArpCh, Ins::kPluck,
             "A-4 C-5 E-5 | A-4 D-5 F-5 | A-4 C-5 E-5 | A-4 D-5 F-5 | A-4 C-5 F-5 | G-4 B-4 D-5",
             16, "..2...1...2..1..", 0x20);
    // Drops: high bell notes falling.
    b.track(kBellCh, Ins::kBell,
            repeat("E-6:1C .2 C-6:18 .2 A-5:14 .3 G-6:1C .1 E-6:16 .3", 2) +
                repeat("A-6:1C .2 E-6:18 .2 C-6:14 .3 B-5:18 .1 G-5:14 .3", 1) +
                repeat("F-6:1C .2 D-6:18 .2 A-5:14 .3 C-6:18 .1 A-5:14 .3", 1) +
                "F-6:1C .2 C-6:18 .2 A-5:14 .3 F-6:1C .1 C-6:16 .3 |"
                " D-6:1C .2 B-5:18 .2 G-5:14 .3 D-6:1C .1 B-5:16 .3");
}

// The frame builds: the groove thins and gathers for the credits.
void frame(PatternBuilder& b, const SectionTiming&) {
    pads(b, "A-3 C-4 E-4 | G-3 B-3 D-4", 16, 0x34);
    b.drums(kKickCh, "K...K...K...K... | K...K...K...KKKK");
    b.drums(kHatCh, "h.h.h.h.h.h.h.h. | h.h.h.h.hhhhHHHH");
    b.drums(kSnareCh, "................ | ........R.R.RRRR");
    b.track(kBassCh, Ins::kBass, "A-1:34 .15 | G-1:34 .7 G-1 . G-1 . G-2 . G-2 .");
    b.track(kLeadCh, Ins::kLead, "== .15 | .16");
    arpeggio(b, kArpCh, Ins::kPluck, "A-4 C-5 E-5 | G-4 B-4 D-5", 16, "0123453210123453", 0x1E);
    b.track(kSweepCh, Ins::kSweep, ".13 C-5:38 .18");
}

// The credits: the theme turned to the major, half-time drums.
void credits(PatternBuilder& b, const SectionTiming&) {
    pads(b, "G-3 C-4 E-4 | G-3 B-3 D-4 | A-3 C-4 E-4 | A-3 C-4 F-4 | G-3 C-4 E-4 | G-3 B-3 D-4", 16,
         0x34);
    b.drums(kKickCh, repeat("K.........K.....", 5) + "K.........K.K.K.");
    b.drums(kSnareCh, repeat("........S.......", 5) + "........S...R.RR");
    b.drums(kHatCh, repeat("h.H.h.H.h.H.h.O.", 6));
    b.drums(kCrashCh, "C............... |" + repeat(kEmptyBar, 3) + "| C...............");
    b.track(kBassCh, Ins::kBass,
            "C-2 .3 C-2 .3 C-2 .3 C-2 . C-3 . |"
            " G-1 .3 G-1 .3 G-1 .3 G-1 . G-2 . |"
            " A-1 .3 A-1 .3 A-1 .3 A-1 . A-2 . |"
            " F-1 .3 F-1 .3 F-1 .3 F-1 . F-2 . |"
            " C-2 .3 C-2 .3 C-2 .3 C-2 . C-3 . |"
            " G-1 .3 G-1 .3 G-1 . G-1 G-2 G-1 G-2 G-1");
    b.track(kLeadCh, Ins::kLead,
            "G-4 .3 C-5 .3 E-5 .5 D-5 . |"
            " D-5 .7 B-4 .3 G-4 .3 |"
            " E-5 .3 A-5 .3 G-5 . E-5 . D-5 . C-5 . |"
            " C-5 .5 D-5 . E-5 .3 F-5 .3 |"
            " G-5 .7 E-5 .3 C-5 .3 |"
            " D-5 .11 == .3");
    b.echo(kLeadCh, kEchoCh, 3, kLeadVolume, 40, 0xD0);
    b.track(kBellCh, Ins::kBell,
            ".16 | .16 | .16 | .16 | G-6:1C .7 E-6:18 .3 C-6:18 .3 | D-6:1C .15");
    arpeggio(b, kArpCh, Ins::kPluck,
             "G-4 C-5 E-5 | G-4 B-4 D-5 | A-4 C-5 E-5 | A-4 C-5 F-5 | G-4 C-5 E-5 | G-4 B-4 D-5",
             16, "0.1.2.3.4.3.2.1.", 0x18);
}

// The closing sweeps: a white line crosses twice, the edge flashes; everything leans on E.
void closing(PatternBuilder& b, const SectionTiming&) {
    pads(b, "A-3 C-4 F-4 | G#3 B-3 E-4", 16, 0x38);
    b.drums(kKickCh, "K.......K....... | K...K...K...K.K.");
    b.drums(kHatCh, "h.h.h.h.h.h.h.h. | hhhhhhhhhhhhHHHH");
    b.drums(kSnareCh, "................ | s.s.s.s.R.R.RRRR");
    b.drums(kCrashCh, "C............... | ................");
    b.track(kBassCh, Ins::kBass, "F-1:34 .15 | E-1:34 .7 E-1 . E-1 . E-2 . E-2 .");
    b.track(kLeadCh, Ins::kLead, "A-4 .7 C-5 .7 | B-4 .7 G#4 .3 == .3");
    b.echo(kLeadCh, kEchoCh, 3, kLeadVolume, 40, 0xD0);
    arpeggio(b, kArpCh, Ins::kPluck, "F-4 A-4 C-5 | E-4 G#4 B-4", 16, "5432105432104321", 0x1E);
    // One rising noise per sweep, on two channels so the second does not cut the first.
    b.track(kSweepCh, Ins::kSweep, "C-5:30 .31");
    b.track(kBell2Ch, Ins::kSweep, ".12 C-5:3C .19");
}

// The end picture: one A major chord, rung and left to fade.
void ending(PatternBuilder& b, const SectionTiming&) {
    pads(b, "A-3 C#4 E-4", 16, 0x40);
    b.drums(kKickCh, "K");
    b.drums(kCrashCh, "C");
    b.track(kBassCh, Ins::kBass, "A-1:38 .11 ==");
    b.track(kLeadCh, Ins::kLead, "A-4:30 .7 ==");
    b.track(kBellCh, Ins::kBell, "A-5:30");
    b.track(kBell2Ch, Ins::kBell, "E-6:24");
    for (int ch : {kPad1Ch, kPad2Ch, kPad3Ch}) {
        b.track(ch, Ins::kPad, ". ==");
    }
}

using SectionWriter = void (*)(PatternBuilder&, const SectionTiming&);

struct Section {
    SectionPlan plan;
    SectionWriter write;
};

// A section of the song: its rows, the scene it plays under, and a tempo nudge.
struct SectionScore {
    const char* name;
    int rows;
    int32_t sceneMs;  // demo time of the scene it plays under
    int nudge;        // added to the tempo that fits its rows to its scene
    SectionWriter write;
};

// Each section's tempo fits its rows between its scene and the next one, so a scene moved in the
// timeline takes its music with it. The nudges move a tempo by a step where libmikmod, which
// rounds each tick down to whole output samples (at 11025 Hz it runs up to 0.3% fast), would
// otherwise start a section more than about half a row from its scene. The end picture keeps
// the closing's tempo and rings out.
const std::vector<Section>& sections() {
    static const std::vector<Section> kSections = [] {
        using namespace timeline;
        const SectionScore scores[] = {
            {"intro", 16, kMusicStart, -1, intro},
            {"static and words", 96, kStaticPass.start, +1, staticWords},
            {"title", 128, kTitlePicture.start, 0, theme},
            {"tile swap", 32, kTileSwap.start, -1, tileSwap},
            {"drops", 96, kDrops.start, 0, drops},
            {"frame", 32, kFrameLines.start, -1, frame},
            {"credits", 96, kCreditPictures.start, 0, credits},
            {"closing", 32, kLandscapeRedraw.start, 0, closing},
            {"end picture", 26, kEndHold.start, 0, ending},
        };
        std::vector<Section> made;
        for (size_t i = 0; i < std::size(scores); ++i) {
            const SectionScore& s = scores[i];
            int bpm = made.empty() ? 0 : made.back().plan.bpm;
            if (i + 1 < std::size(scores)) {
                // A row lasts 15000 / bpm ms: the tempo whose rows fill the span, rounded.
                const int32_t spanMs = scores[i + 1].sceneMs - s.sceneMs;
                bpm = (2 * s.rows * 15000 / spanMs + 1) / 2 + s.nudge;
            }
            made.push_back({{s.name, s.rows, bpm, cue(s.sceneMs)}, s.write});
        }
        return made;
    }();
    return kSections;
}

}  // namespace

const std::vector<SectionPlan>& sectionPlan() {
    static const std::vector<SectionPlan> kPlan = [] {
        std::vector<SectionPlan> plan;
        for (const Section& s : sections()) {
            plan.push_back(s.plan);
        }
        return plan;
    }();
    return kPlan;
}

std::vector<int64_t> sectionStartsUs() {
    std::vector<int64_t> starts{0};
    for (const SectionPlan& p : sectionPlan()) {
        starts.push_back(starts.back() + int64_t{p.rows} * kRowTicks * 2500000 / p.bpm);
    }
    return starts;
}

XmModule composeSong() {
    XmModule m;
    m.name = "Zentrova";
    m.channels = kChannelCount;
    m.speed = kRowTicks;
    m.bpm = sections().front().plan.bpm;
    m.instruments = buildInstruments();
    const std::vector<int64_t> starts = sectionStartsUs();
    for (size_t i = 0; i < sections().size(); ++i) {
        const Section& s = sections()[i];
        PatternBuilder b(s.plan.rows, kChannelCount);
        s.write(b, SectionTiming{starts[i], kRowTicks * 2500000 / s.plan.bpm});
        if (i > 0) {
            b.effect(0, kCrashCh, 0xF, static_cast<uint8_t>(s.plan.bpm));
        }
        m.patterns.push_back(b.pattern());
        m.order.push_back(static_cast<uint8_t>(i));
    }
    return m;
}

}  // namespace composer
