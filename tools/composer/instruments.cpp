#include "tools/composer/instruments.h"

#include <algorithm>

#include "tools/composer/drums.h"
#include "tools/composer/tones.h"

namespace composer {
namespace {

// Every sample starts with this many silent frames. On 32-bit machines libmikmod's
// high-quality mixer mixes the first eight frames of a sample in 32-bit arithmetic, where
// interpolating any frame beyond +-7 overflows: the first frames of every note, and of every
// pass of a loop that starts at frame 0, came out as loud clicks. Silence there sounds the same
// in both word sizes.
constexpr uint32_t kSilentLeadIn = 9;

void addSilentLeadIn(XmSample& s) {
    s.data.insert(s.data.begin(), kSilentLeadIn, 0);
    if (s.loop != LoopKind::kNone) {
        s.loopStart += kSilentLeadIn;
    }
}

XmEnvelope envelope(std::vector<EnvelopePoint> points, int sustain = -1) {
    return XmEnvelope{std::move(points), sustain};
}

// One-shot percussion: its sample is laid out for note C-5.
XmInstrument drum(const char* name, std::vector<int16_t> data, uint8_t volume, uint8_t panning,
                  XmEnvelope env) {
    XmInstrument ins;
    ins.name = name;
    XmSample s;
    s.name = name;
    s.data = std::move(data);
    s.volume = volume;
    s.panning = panning;
    addSilentLeadIn(s);
    ins.samples.push_back(std::move(s));
    ins.volumeEnvelope = std::move(env);
    return ins;
}

// A pitched instrument with one sample per octave from firstOctave up, each holding only
// the partials the output can carry for that octave's notes.
template <typename MakeSample>
XmInstrument zoned(const char* name, int firstOctave, int lastOctave, uint8_t volume,
                   uint8_t panning, XmEnvelope env, uint16_t fadeout, MakeSample make) {
    XmInstrument ins;
    ins.name = name;
    for (int octave = firstOctave; octave <= lastOctave; ++octave) {
        XmSample s = make(octave);
        s.name = std::string(name) + " octave " + std::to_string(octave);
        s.volume = volume;
        s.panning = panning;
        addSilentLeadIn(s);
        ins.samples.push_back(std::move(s));
    }
    const int zones = lastOctave - firstOctave + 1;
    for (int note = 0; note < 96; ++note) {
        ins.keymap[note] = static_cast<uint8_t>(std::clamp(note / 12 - firstOctave, 0, zones - 1));
    }
    ins.volumeEnvelope = std::move(env);
    ins.fadeout = fadeout;
    return ins;
}

// Soft saw: the upper harmonics fall off faster, for a pad that stays out of the way.
int32_t padAmplitude(int32_t k) {
    return 8192 / (k * k / 3 + k);
}

// A pulse of about one third: strong odd harmonics, weaker even ones.
int32_t leadAmplitude(int32_t k) {
    return (k % 2 == 1 ? 8192 : 3500) / k;
}

}  // namespace

// Samples per cycle for an octave: halved for each octave above `firstOctave`, so every zone
// of an instrument shares one sample rate.
int32_t periodFor(int octave, int firstOctave, int32_t firstPeriod) {
    return std::max(firstPeriod >> std::max(octave - firstOctave, 0), 8);
}

std::vector<XmInstrument> buildInstruments() {
    std::vector<XmInstrument> bank;
    bank.push_back(drum("kick", synthKick(), 56, 128, envelope({{0, 64}, {14, 52}, {24, 0}})));
    bank.push_back(drum("snare", synthSnare(), 44, 120, envelope({{0, 64}, {8, 44}, {16, 0}})));
    bank.push_back(drum("hat", synthHat(14, 120), 30, 164, envelope({{0, 64}, {3, 28}, {7, 0}})));
    bank.push_back(
        drum("open hat", synthHat(90, 420), 28, 164, envelope({{0, 64}, {10, 36}, {22, 0}})));
    bank.push_back(drum("crash", synthCrash(), 36, 104, envelope({{0, 64}, {24, 34}, {80, 0}})));
    bank.push_back(drum("sweep", synthSweep(), 36, 140, envelope({{0, 64}, {100, 64}})));

    bank.push_back(zoned(
        "bass", 1, 3, 64, 128, envelope({{0, 64}, {6, 50}, {30, 40}}, 2), 0x0C00, [](int octave) {
            return pluck({2400, 520, 140, 600, 360, 0}, octave, periodFor(octave, 1, 256), 32000);
        }));
    // The pad's fadeout only acts on the final chord, the one pad note ever released.
    bank.push_back(zoned(
        "pad", 2, 5, 48, 128, envelope({{0, 0}, {28, 64}, {60, 54}}, 2), 0x00E2, [](int octave) {
            const int32_t period = periodFor(octave, 2, 128);
            return chorusLoop(Spectrum{harmonicsForOctave(octave, period), padAmplitude, true},
                              period, 128, {-1, 0, 1}, 32000);
        }));
    XmInstrument lead = zoned(
        "lead", 3, 5, 54, 116, envelope({{0, 64}, {4, 58}, {40, 46}}, 2), 0x0500, [](int octave) {
            const int32_t period = periodFor(octave, 3, 64);
            return chorusLoop(Spectrum{harmonicsForOctave(octave, period), leadAmplitude, false},
                              period, 128, {0, 1}, 32000);
        });
    lead.vibratoType = 0;  // sine
    lead.vibratoSweep = 40;
    lead.vibratoDepth = 3;
    lead.vibratoRate = 10;
    bank.push_back(std::move(lead));
    bank.push_back(zoned(
        "bell", 4, 6, 44, 176, envelope({{0, 64}, {60, 44}, {200, 0}}), 0x0100, [](int octave) {
            // Lower bells ring longer; the lowest carries the final chord.
            const int32_t lengthMs = octave == 4 ? 3600 : 2000;
            return bell(
                {{100, 256, 900}, {200, 120, 500}, {300, 70, 260}, {418, 60, 90}, {540, 30, 50}},
                octave, periodFor(octave, 4, 32), lengthMs, 30000);
        }));
    bank.push_back(
        zoned("pluck", 3, 6, 40, 84, envelope({{0, 64}, {6, 40}, {24, 0}}), 0x0800, [](int octave) {
            return pluck({4000, 700, 90, 400, 320, 70}, octave, periodFor(octave, 3, 64), 30000);
        }));
    return bank;
}

}  // namespace composer
