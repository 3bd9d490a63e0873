#include "tests/capture/xm_fixture.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void put_text(Bytes& out, const std::string& text, std::size_t size) {
    std::string padded = text;
    padded.resize(size, '\0');
    out.insert(out.end(), padded.begin(), padded.end());
}

// One packed cell: a flag byte saying which fields follow, then those fields.
enum : std::uint8_t { kPacked = 0x80, kNote = 1, kInstrument = 2, kEffect = 8, kParam = 16 };
constexpr std::uint8_t kMiddleC = 49;
constexpr std::uint8_t kVibrato = 0x4, kJump = 0xB, kExtended = 0xE;
constexpr std::uint8_t kRandomVibratoWave = 0x43;  // E4x with x = 3

Bytes pattern_data(const ClickModule& module) {
    Bytes cells;
    for (int row = 0; row < module.rows; ++row) {
        if (row == module.note_row) {
            cells.insert(cells.end(), {kPacked | kNote | kInstrument | kEffect | kParam, kMiddleC,
                                       1, kExtended, kRandomVibratoWave});
        } else if (row == module.rows - 1) {
            cells.insert(cells.end(), {kPacked | kEffect | kParam, kJump, 0});
        } else if (row > module.note_row) {
            cells.insert(cells.end(), {kPacked | kEffect | kParam, kVibrato, 0x48});
        } else {
            cells.push_back(kPacked);
        }
    }
    return cells;
}

}  // namespace

void write_click_module(const std::filesystem::path& path, const ClickModule& module) {
    constexpr std::uint32_t kSampleBytes = 64;
    Bytes xm;
    put_text(xm, "Extended Module: ", 17);
    put_text(xm, "click", 20);
    xm.push_back(0x1A);
    put_text(xm, "fixture", 20);
    put(xm, 0x0104, 2);  // format version
    put(xm, 276, 4);     // header size from here on
    put(xm, 1, 2);       // song length in orders
    put(xm, 0, 2);       // restart position
    put(xm, 1, 2);       // channels
    put(xm, 1, 2);       // patterns
    put(xm, 1, 2);       // instruments
    put(xm, 1, 2);       // linear frequency table
    put(xm, static_cast<std::uint32_t>(module.speed), 2);
    put(xm, static_cast<std::uint32_t>(module.bpm), 2);
    xm.resize(xm.size() + 256, 0);  // the order table: pattern 0 only

    const Bytes cells = pattern_data(module);
    put(xm, 9, 4);    // pattern header size
    xm.push_back(0);  // packing type
    put(xm, static_cast<std::uint32_t>(module.rows), 2);
    put(xm, static_cast<std::uint32_t>(cells.size()), 2);
    xm.insert(xm.end(), cells.begin(), cells.end());

    put(xm, 263, 4);  // instrument header size
    put_text(xm, "tone", 22);
    xm.push_back(0);
    put(xm, 1, 2);   // samples
    put(xm, 40, 4);  // sample header size
    // Note map (all notes use sample 0), envelopes off, vibrato off, no fadeout, reserved.
    xm.resize(xm.size() + 96 + 48 + 48 + 14 + 2 + 22, 0);

    put(xm, kSampleBytes, 4);
    put(xm, 0, 4);             // loop start
    put(xm, kSampleBytes, 4);  // loop length
    xm.push_back(64);          // volume
    xm.push_back(0);           // finetune
    xm.push_back(1);           // 8-bit, forward loop
    xm.push_back(128);         // panning: centre
    xm.push_back(0);           // relative note
    xm.push_back(0);
    put_text(xm, "level", 22);
    // Delta-coded: the first byte sets the level, the rest keep it.
    xm.push_back(64);
    xm.resize(xm.size() + kSampleBytes - 1, 0);

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(xm.data()), static_cast<std::streamsize>(xm.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
