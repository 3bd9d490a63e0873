// A small XM reader for the tests, written from the format description independently of the
// composer's writer: it parses what the players parse and fails loudly on anything odd.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xm_test {

struct Cell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
    bool operator==(const Cell&) const = default;
};

struct Pattern {
    int rows = 0;
    std::vector<uint8_t> packed;
    std::vector<Cell> cells;  // rows * channels, unpacked
};

struct Sample {
    uint32_t lengthBytes = 0, loopStartBytes = 0, loopLengthBytes = 0;
    uint8_t volume = 0, type = 0, panning = 0;
    int8_t finetune = 0, relativeNote = 0;
    std::string name;
    std::vector<int16_t> data;  // decoded from the deltas
};

struct Instrument {
    uint32_t headerSize = 0;
    std::string name;
    uint32_t sampleHeaderSize = 0;
    std::vector<uint8_t> keymap;
    std::vector<std::pair<uint16_t, uint16_t>> volumePoints;  // only the used ones
    uint8_t volumePointCount = 0, volumeSustain = 0, volumeType = 0;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    uint16_t fadeout = 0;
    std::vector<Sample> samples;
};

struct Module {
    std::string idText, name, tracker;
    uint8_t marker = 0;
    uint16_t version = 0;
    uint32_t headerSize = 0;
    uint16_t songLength = 0, restart = 0, channels = 0, patternCount = 0, instrumentCount = 0,
             flags = 0, speed = 0, bpm = 0;
    std::vector<uint8_t> order;  // all 256 bytes
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

// Throws std::runtime_error on truncated or inconsistent data.
Module readXm(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> readFile(const std::string& path);

}  // namespace xm_test
