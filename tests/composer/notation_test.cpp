/*
 * Checks the text notation by parsing short strings and comparing the cells they leave in a
 * pattern. Tracks, drum lines and echoes go through a PatternBuilder, whose pattern is then read
 * by row and channel. Malformed text must throw, with a different exception type for running past
 * the last row.
 */
#include "tools/composer/notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace composer {
namespace {

TEST(Notation, NoteNames) {
    // Numbers follow 12 * octave + semitone + 1: A-4 is 48 + 9 + 1 = 58.
    const std::pair<const char*, int> cases[] = {
        {"C-0", 1}, {"C#0", 2}, {"B-0", 12}, {"C-4", 49}, {"A-4", 58}, {"B-7", 96},
    };
    for (const auto& [name, number] : cases) {
        EXPECT_EQ(parseNote(name), number) << name;
    }
    for (const char* bad : {"H-4", "C-8", "C4", "c-4", "C#45"}) {
        EXPECT_THROW(parseNote(bad), std::invalid_argument) << bad;
    }
}

TEST(Notation, TrackTokensBecomeCells) {
    PatternBuilder b(8, 2);
    // The tokens cover rows 0 to 6, with .2 taking rows 1 and 2, so the returned row is 7, the
    // next free one.
    const int end = b.track(1, Ins::kLead, "A-4 .2 C#5:2C == ./F7D E-5/8C0");
    EXPECT_EQ(end, 7);
    const XmPattern& p = b.pattern();
    EXPECT_EQ(p.at(0, 1), (XmCell{58, uint8_t(Ins::kLead), 0, 0, 0}));
    EXPECT_EQ(p.at(1, 1), XmCell{});
    EXPECT_EQ(p.at(3, 1), (XmCell{62, uint8_t(Ins::kLead), 0x10 + 0x2C, 0, 0}));
    EXPECT_EQ(p.at(4, 1), (XmCell{kNoteOff, 0, 0, 0, 0}));
    EXPECT_EQ(p.at(5, 1), (XmCell{0, 0, 0, 0xF, 0x7D}));
    EXPECT_EQ(p.at(6, 1), (XmCell{65, uint8_t(Ins::kLead), 0, 0x8, 0xC0}));
    EXPECT_EQ(p.at(0, 0), XmCell{});
}

TEST(Notation, DrumLettersPickInstrumentAndVolume) {
    PatternBuilder b(4, 1);
    b.drums(0, "K.s.");
    EXPECT_EQ(b.pattern().at(0, 0).instrument, uint8_t(Ins::kKick));
    EXPECT_EQ(b.pattern().at(2, 0).instrument, uint8_t(Ins::kSnare));
    EXPECT_LT(b.pattern().at(2, 0).volume, b.pattern().at(0, 0).volume);
    EXPECT_EQ(b.pattern().at(1, 0), XmCell{});
}

TEST(Notation, CatchesMiscountedBarsAndOverruns) {
    PatternBuilder b(32, 1);
    EXPECT_THROW(b.track(0, Ins::kBass, "A-1 .14 | A-1"), std::invalid_argument);  // 15 rows
    EXPECT_THROW(b.drums(0, "K...K...K...K.. | K"), std::invalid_argument);
    // The rest fills rows 0 to 31, which leaves the note on row 32, past the end.
    EXPECT_THROW(b.track(0, Ins::kBass, ".32 A-1"), std::out_of_range);
    // Volumes are hexadecimal: 41 is 65, one above the maximum of 64.
    EXPECT_THROW(b.track(0, Ins::kBass, "A-1:41"), std::invalid_argument);
    EXPECT_NO_THROW(b.track(0, Ins::kBass, "A-1 .15 | A-1 .15 |"));
}

TEST(Notation, EchoRepeatsNotesLaterQuieterAndPanned) {
    PatternBuilder b(8, 2);
    b.track(0, Ins::kLead, "A-4:40 . C-5 . == .3");
    b.echo(0, 1, 2, 60, 50, 0xD0);
    // Echoes land two rows later at 50 percent: 0x40 is 64 and gives 32, while C-5, written
    // without a volume, counts as 60 and gives 30. The note-off is copied without volume or
    // panning.
    const XmPattern& p = b.pattern();
    EXPECT_EQ(p.at(2, 1), (XmCell{58, uint8_t(Ins::kLead), 0x10 + 32, 0x8, 0xD0}));
    EXPECT_EQ(p.at(4, 1), (XmCell{61, uint8_t(Ins::kLead), 0x10 + 30, 0x8, 0xD0}));
    EXPECT_EQ(p.at(6, 1), (XmCell{kNoteOff, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace composer
