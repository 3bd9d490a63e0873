// In-memory form of a FastTracker 2 extended module, as the writer stores it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace composer {

constexpr uint8_t kNoteOff = 97;  // key off; notes themselves are 1 (C-0) to 96 (B-7)

struct XmCell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;  // volume column byte: 0x10..0x50 sets volume 0..64
    uint8_t effect = 0;
    uint8_t param = 0;

    bool operator==(const XmCell&) const = default;
};

struct XmPattern {
    int rows = 0;
    int channels = 0;
    std::vector<XmCell> cells;  // row-major: rows * channels

    XmPattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(rowCount * channelCount) {}
    XmCell& at(int row, int channel) { return cells[row * channels + channel]; }
    const XmCell& at(int row, int channel) const { return cells[row * channels + channel]; }
};

struct EnvelopePoint {
    uint16_t tick = 0;
    uint16_t value = 0;  // 0..64
};

struct XmEnvelope {
    std::vector<EnvelopePoint> points;  // at most 12; empty means the envelope is off
    int sustain = -1;                   // index of the sustain point, or -1
};

enum class LoopKind : uint8_t { kNone = 0, kForward = 1 };

struct XmSample {
    std::string name;
    std::vector<int16_t> data;
    LoopKind loop = LoopKind::kNone;
    uint32_t loopStart = 0;   // in sample frames
    uint32_t loopLength = 0;  // in sample frames
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct XmInstrument {
    std::string name;
    std::vector<XmSample> samples;
    std::vector<uint8_t> keymap = std::vector<uint8_t>(96, 0);  // sample index per note
    XmEnvelope volumeEnvelope;
    uint16_t fadeout = 0;
    uint8_t vibratoType = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
};

struct XmModule {
    std::string name;
    std::string tracker = "zentrova-composer";
    int channels = 0;
    int speed = 6;  // ticks per row
    int bpm = 125;
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

}  // namespace composer
