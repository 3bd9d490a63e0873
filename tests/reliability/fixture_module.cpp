#include "tests/reliability/fixture_module.h"

#include <string_view>

namespace {

class Bytes {
  public:
    void text(std::string_view s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            out_.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
        }
    }
    void u8(int v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(int v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
    void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    std::size_t size() const { return out_.size(); }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

constexpr int kChannels = 2;
constexpr int kRows = 64;
constexpr int kWaveLength = 32;  // one period of the square wave, in samples
constexpr std::size_t kInstrumentHeaderSize = 263;
constexpr int kNoteC5 = 49;

void song_header(Bytes& b) {
    b.text("Extended Module: ", 17);
    b.text("reliability", 20);
    b.u8(0x1A);
    b.text("zentrova tests", 20);
    b.u16(0x0104);  // format version
    b.u32(276);     // header size, counted from this field
    b.u16(1);       // song length in orders
    b.u16(0);       // restart position
    b.u16(kChannels);
    b.u16(1);  // patterns
    b.u16(1);  // instruments
    b.u16(1);  // linear frequency table
    b.u16(6);  // ticks per row
    b.u16(125);
    b.zeros(256);  // order table: pattern 0 only
}

// Row 0 starts the note on the first channel; every other cell is empty.
void pattern(Bytes& b) {
    const int cells = kRows * kChannels;
    b.u32(9);  // pattern header size
    b.u8(0);   // packing type
    b.u16(kRows);
    b.u16(5 + (cells - 1));
    b.u8(kNoteC5);
    b.u8(1);  // instrument
    b.u8(0);
    b.u8(0);
    b.u8(0);
    for (int i = 1; i < cells; ++i) {
        b.u8(0x80);  // packed cell with nothing in it
    }
}

void instrument(Bytes& b) {
    const std::size_t start = b.size();
    b.u32(kInstrumentHeaderSize);
    b.text("square", 22);
    b.u8(0);
    b.u16(1);               // samples
    b.u32(40);              // sample header size
    b.zeros(96 + 48 + 48);  // every note plays sample 0; no envelopes
    b.zeros(kInstrumentHeaderSize - (b.size() - start));
    // Sample header: a forward loop over one period.
    b.u32(kWaveLength);
    b.u32(0);
    b.u32(kWaveLength);
    b.u8(64);  // volume
    b.u8(0);   // finetune
    b.u8(1);   // forward loop, 8-bit
    b.u8(128);
    b.u8(0);  // relative note
    b.u8(0);
    b.text("square", 22);
    // Sample data, stored as differences from the previous sample.
    int previous = 0;
    for (int i = 0; i < kWaveLength; ++i) {
        const int value = i < kWaveLength / 2 ? 64 : -64;
        b.u8(value - previous);
        previous = value;
    }
}

}  // namespace

std::vector<std::uint8_t> fixture_module() {
    Bytes b;
    song_header(b);
    pattern(b);
    instrument(b);
    return b.take();
}
