/*
 * Checks the XM writer by writing a small fixture module, parsing the bytes with the tests' own
 * reader and comparing the result with the fixture or with literal values. smallModule() builds a
 * new module on each call, so the tests share no state, but its numbers are repeated in the
 * expectations and must change together with them. Packing and delta encoding are also called
 * directly, because a round trip alone would not show the exact bytes.
 */
#include "tools/composer/xm_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "xm_reader.h"

namespace composer {
namespace {

// Two channels, three rows: an empty cell, a cell with every field, cells with some fields.
XmModule smallModule() {
    XmModule m;
    m.name = "fixture";
    m.tracker = "tests";
    m.channels = 2;
    m.speed = 5;
    m.bpm = 140;
    XmPattern p(3, 2);
    p.at(0, 0) = {49, 1, 0x50, 0xF, 0x7D};  // every field: stored raw
    p.at(1, 1) = {kNoteOff, 0, 0, 0, 0};
    p.at(2, 0) = {0, 0, 0x30, 0, 0};
    p.at(2, 1) = {61, 2, 0, 0x8, 0xC0};
    m.patterns.push_back(p);
    m.patterns.push_back(XmPattern(1, 2));
    // Pattern 0 is listed twice, so the song length of 3 differs from the pattern count of 2 and a
    // mix-up of the two fields shows.
    m.order = {0, 1, 0};

    XmInstrument tone;
    tone.name = "tone";
    XmSample low;
    low.name = "low";
    // Has the 16-bit extremes side by side in both directions, so the deltas must wrap. The 8
    // values make 16 bytes, and the loop of 4 values from 2 becomes 8 bytes from 4.
    low.data = {0, 1000, -1000, 32767, -32768, 32767, 0, -1};
    low.loop = LoopKind::kForward;
    low.loopStart = 2;
    low.loopLength = 4;
    low.volume = 40;
    low.finetune = -3;
    low.panning = 200;
    low.relativeNote = 12;
    XmSample high;
    high.data = {5, -5};
    tone.samples = {low, high};
    // Index 1 is the second sample, high. The header test looks at both sides of the edge, entries
    // 47 and 48.
    for (int note = 48; note < 96; ++note) {
        tone.keymap[note] = 1;
    }
    tone.volumeEnvelope = {{{0, 0}, {10, 64}, {40, 32}}, 1};
    tone.fadeout = 0x400;
    tone.vibratoType = 1;
    tone.vibratoSweep = 2;
    tone.vibratoDepth = 3;
    tone.vibratoRate = 4;
    // Leaves loop and envelope at their defaults, for which the header test expects sample type
    // 0x10, loop length 0 and envelope type 0.
    XmInstrument hit;
    hit.name = "hit";
    XmSample click;
    click.data = {100, -100, 50};
    hit.samples = {click};
    m.instruments = {tone, hit};
    return m;
}

TEST(XmWriter, HeaderFieldsReadBack) {
    const xm_test::Module r = xm_test::readXm(writeXm(smallModule()));
    EXPECT_EQ(r.idText, "Extended Module: ");
    EXPECT_EQ(r.name, "fixture");
    EXPECT_EQ(r.marker, 0x1A);
    EXPECT_EQ(r.tracker, "tests");
    EXPECT_EQ(r.version, 0x0104);
    // 4 bytes for the size field itself, 16 for eight 16-bit fields and 256 for the order table.
    EXPECT_EQ(r.headerSize, 276u);
    EXPECT_EQ(r.songLength, 3);
    EXPECT_EQ(r.restart, 0);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.patternCount, 2);
    EXPECT_EQ(r.instrumentCount, 2);
    EXPECT_EQ(r.flags, 1);  // linear frequency table
    EXPECT_EQ(r.speed, 5);
    EXPECT_EQ(r.bpm, 140);
    EXPECT_EQ(std::vector<uint8_t>(r.order.begin(), r.order.begin() + 4),
              (std::vector<uint8_t>{0, 1, 0, 0}));
}

TEST(XmWriter, PatternsRoundTripThroughPacking) {
    const XmModule m = smallModule();
    const xm_test::Module r = xm_test::readXm(writeXm(m));
    ASSERT_EQ(r.patterns.size(), m.patterns.size());
    for (size_t p = 0; p < m.patterns.size(); ++p) {
        EXPECT_EQ(r.patterns[p].rows, m.patterns[p].rows);
        ASSERT_EQ(r.patterns[p].cells.size(), m.patterns[p].cells.size());
        for (size_t i = 0; i < r.patterns[p].cells.size(); ++i) {
            const XmCell& c = m.patterns[p].cells[i];
            EXPECT_EQ(r.patterns[p].cells[i],
                      (xm_test::Cell{c.note, c.instrument, c.volume, c.effect, c.param}))
                << "pattern " << p << " cell " << i;
        }
    }
}

// Uses one-cell patterns, so the expected bytes are the whole output. The flag byte is 0x80 plus
// one bit for each nonzero field: 0x9B is 0x80 + 0x01 + 0x02 + 0x08 + 0x10, for note, instrument,
// effect and parameter without volume. A full cell would need 6 bytes with flags, so 5 raw ones
// are expected.
TEST(XmWriter, PacksEachCellIntoItsShortestForm) {
    struct Case {
        XmCell cell;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {{}, {0x80}},
        {{kNoteOff, 0, 0, 0, 0}, {0x81, 97}},
        {{0, 0, 0x30, 0, 0}, {0x84, 0x30}},
        {{61, 2, 0, 0x8, 0xC0}, {0x9B, 61, 2, 0x8, 0xC0}},
        {{49, 1, 0x50, 0xF, 0x7D}, {49, 1, 0x50, 0xF, 0x7D}},  // raw is shorter than flagged
        {{0, 0, 0, 0xF, 0}, {0x88, 0xF}},
    };
    for (const Case& c : cases) {
        XmPattern p(1, 1);
        p.at(0, 0) = c.cell;
        EXPECT_EQ(packPatternData(p), c.bytes) << "note " << int(c.cell.note);
    }
}

TEST(XmWriter, SamplesAreStoredAsDeltasThatDecodeBack) {
    const XmModule m = smallModule();
    const xm_test::Module r = xm_test::readXm(writeXm(m));
    for (size_t i = 0; i < m.instruments.size(); ++i) {
        ASSERT_EQ(r.instruments[i].samples.size(), m.instruments[i].samples.size());
        for (size_t s = 0; s < m.instruments[i].samples.size(); ++s) {
            EXPECT_EQ(r.instruments[i].samples[s].data, m.instruments[i].samples[s].data);
        }
    }
    // The extremes wrap: 32767 followed by -32768 is a delta of +1.
    const std::vector<int16_t> extremes = {32767, -32768};
    // Low byte first: 32767 is FF 7F, and -32768 - 32767 = -65535, which is 1 modulo 65536.
    EXPECT_EQ(deltaEncode(extremes), (std::vector<uint8_t>{0xFF, 0x7F, 0x01, 0x00}));
}

TEST(XmWriter, InstrumentAndSampleHeadersCarryTheirFields) {
    const xm_test::Module r = xm_test::readXm(writeXm(smallModule()));
    const xm_test::Instrument& tone = r.instruments[0];
    EXPECT_EQ(tone.headerSize, 263u);
    EXPECT_EQ(tone.sampleHeaderSize, 40u);
    EXPECT_EQ(tone.name, "tone");
    EXPECT_EQ(tone.keymap[47], 0);
    EXPECT_EQ(tone.keymap[48], 1);
    EXPECT_EQ(tone.volumePoints,
              (std::vector<std::pair<uint16_t, uint16_t>>{{0, 0}, {10, 64}, {40, 32}}));
    EXPECT_EQ(tone.volumeSustain, 1);
    EXPECT_EQ(tone.volumeType, 3);  // on, with sustain
    EXPECT_EQ(tone.fadeout, 0x400);
    EXPECT_EQ((std::vector<int>{tone.vibratoType, tone.vibratoSweep, tone.vibratoDepth,
                                tone.vibratoRate}),
              (std::vector<int>{1, 2, 3, 4}));

    const xm_test::Sample& low = tone.samples[0];
    EXPECT_EQ(low.lengthBytes, 16u);  // lengths and loops are counted in bytes
    EXPECT_EQ(low.loopStartBytes, 4u);
    EXPECT_EQ(low.loopLengthBytes, 8u);
    EXPECT_EQ(low.type, 0x11);  // forward loop, 16-bit
    EXPECT_EQ(low.volume, 40);
    EXPECT_EQ(low.finetune, -3);
    EXPECT_EQ(low.panning, 200);
    EXPECT_EQ(low.relativeNote, 12);
    EXPECT_EQ(low.name, "low");

    const xm_test::Sample& click = r.instruments[1].samples[0];
    EXPECT_EQ(click.type, 0x10);  // no loop
    EXPECT_EQ(click.loopLengthBytes, 0u);
    EXPECT_EQ(r.instruments[1].volumeType, 0);
}

// Each function makes one change the writer must refuse. A loop of 7 from 2 ends at 9 in a sample
// of 8 values, order entry 9 and instrument 3 name nothing in a module with two patterns and two
// instruments, the second envelope point falls on tick 0 like the first, and 3 channels no longer
// match patterns built for 2.
TEST(XmWriter, RefusesWhatThePlayersWouldReadDifferently) {
    const std::vector<void (*)(XmModule&)> breakages = {
        [](XmModule& m) { m.patterns[0].at(1, 1).instrument = 1; },  // key off with instrument
        [](XmModule& m) { m.channels = 3; },
        [](XmModule& m) { m.instruments[0].volumeEnvelope.points.resize(13, EnvelopePoint{}); },
        [](XmModule& m) { m.instruments[0].volumeEnvelope.points[1].tick = 0; },
        [](XmModule& m) { m.instruments[0].samples[0].loopLength = 7; },
        [](XmModule& m) { m.order.push_back(9); },
        [](XmModule& m) { m.patterns[0].at(0, 0).instrument = 3; },
    };
    for (size_t i = 0; i < breakages.size(); ++i) {
        // A new fixture each time, so a throw comes from this change and not from an earlier one.
        XmModule m = smallModule();
        breakages[i](m);
        EXPECT_THROW(writeXm(m), std::invalid_argument) << "breakage " << i;
    }
}

}  // namespace
}  // namespace composer
