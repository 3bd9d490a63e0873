/*
 * Parses an XM module held in memory into plain structs. One cursor runs through the bytes and
 * each read moves it on, so the order of the reads is the file's layout. Headers carry their own
 * size, and the reader seeks to the header's start plus that size before it goes on. Packed cells
 * and sample deltas are decoded on the way; a short read, a seek past the end or leftover bytes
 * throw std::runtime_error.
 */
#include "xm_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace xm_test {
namespace {

// Keeps a reference to the caller's vector, so the vector must outlive it. pos_ never passes the
// size, because reads go through need() and seek() checks its target.
class Cursor {
  public:
    Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint8_t u8() {
        need(1);
        return bytes_[pos_++];
    }
    uint16_t u16() {
        // The low byte is read in its own statement, since C++ does not fix the order in which the
        // operands of | are evaluated. Bytes 04 01 give 0x0104.
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    std::string text(size_t n) {
        need(n);
        std::string s(bytes_.begin() + static_cast<long>(pos_),
                      bytes_.begin() + static_cast<long>(pos_ + n));
        pos_ += n;
        // The position has moved by all n bytes, but the string ends at the first zero byte;
        // without one, find gives npos and all n characters stay.
        return s.substr(0, s.find('\0'));
    }
    std::vector<uint8_t> bytes(size_t n) {
        need(n);
        std::vector<uint8_t> out(bytes_.begin() + static_cast<long>(pos_),
                                 bytes_.begin() + static_cast<long>(pos_ + n));
        pos_ += n;
        return out;
    }
    size_t pos() const { return pos_; }
    void seek(size_t p) {
        if (p > bytes_.size()) {
            throw std::runtime_error("seek past the end");
        }
        pos_ = p;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

  private:
    void need(size_t n) const {
        if (pos_ + n > bytes_.size()) {
            throw std::runtime_error("truncated at byte " + std::to_string(pos_));
        }
    }
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

// Bit 7 of a cell's first byte marks a packed cell, whose low five bits say which fields follow;
// the others stay 0. 84 30 sets only the volume, to 0x30, and 80 alone is an empty cell. Without
// bit 7 the byte is itself the note and four more bytes follow.
std::vector<Cell> unpack(const std::vector<uint8_t>& packed, int rows, int channels) {
    std::vector<Cell> cells;
    size_t i = 0;
    auto next = [&] {
        if (i >= packed.size()) {
            throw std::runtime_error("packed pattern data ends inside a cell");
        }
        return packed[i++];
    };
    for (int n = 0; n < rows * channels; ++n) {
        Cell c;
        const uint8_t first = next();
        if (first & 0x80) {
            if (first & 0x01)
                c.note = next();
            if (first & 0x02)
                c.instrument = next();
            if (first & 0x04)
                c.volume = next();
            if (first & 0x08)
                c.effect = next();
            if (first & 0x10)
                c.param = next();
        } else {
            c.note = first;
            c.instrument = next();
            c.volume = next();
            c.effect = next();
            c.param = next();
        }
        cells.push_back(c);
    }
    if (i != packed.size()) {
        throw std::runtime_error("packed pattern data longer than its cells");
    }
    return cells;
}

}  // namespace

Module readXm(const std::vector<uint8_t>& bytes) {
    Cursor in(bytes);
    Module m;
    m.idText = in.text(17);
    m.name = in.text(20);
    m.marker = in.u8();
    m.tracker = in.text(20);
    m.version = in.u16();
    const size_t headerStart = in.pos();
    m.headerSize = in.u32();
    m.songLength = in.u16();
    m.restart = in.u16();
    m.channels = in.u16();
    m.patternCount = in.u16();
    m.instrumentCount = in.u16();
    m.flags = in.u16();
    m.speed = in.u16();
    m.bpm = in.u16();
    m.order = in.bytes(256);
    // The size counts from its own field: with 276 the patterns start at 60 + 276 = 336, right
    // behind the 4 + 16 + 256 bytes read since headerStart.
    in.seek(headerStart + m.headerSize);

    for (int p = 0; p < m.patternCount; ++p) {
        const size_t start = in.pos();
        const uint32_t headerLength = in.u32();
        if (in.u8() != 0) {
            throw std::runtime_error("unknown pattern packing type");
        }
        Pattern pattern;
        pattern.rows = in.u16();
        const uint16_t size = in.u16();
        in.seek(start + headerLength);
        pattern.packed = in.bytes(size);
        pattern.cells = unpack(pattern.packed, pattern.rows, m.channels);
        m.patterns.push_back(std::move(pattern));
    }

    for (int n = 0; n < m.instrumentCount; ++n) {
        const size_t start = in.pos();
        Instrument ins;
        ins.headerSize = in.u32();
        ins.name = in.text(22);
        in.u8();  // type
        const uint16_t sampleCount = in.u16();
        if (sampleCount > 0) {
            ins.sampleHeaderSize = in.u32();
            ins.keymap = in.bytes(96);
            std::vector<std::pair<uint16_t, uint16_t>> points;
            // All 12 slots take up space whatever the point count says, so all are read here and
            // cut to the used ones below. x has its own statement because argument evaluation
            // order is not fixed.
            for (int i = 0; i < 12; ++i) {
                const uint16_t x = in.u16();
                points.emplace_back(x, in.u16());
            }
            in.bytes(48);  // panning envelope
            ins.volumePointCount = in.u8();
            in.u8();  // panning points
            ins.volumeSustain = in.u8();
            in.bytes(5);  // volume loop, panning sustain and loop
            ins.volumeType = in.u8();
            in.u8();  // panning type
            ins.vibratoType = in.u8();
            ins.vibratoSweep = in.u8();
            ins.vibratoDepth = in.u8();
            ins.vibratoRate = in.u8();
            ins.fadeout = in.u16();
            if (ins.volumePointCount > 12) {
                throw std::runtime_error("more than 12 envelope points");
            }
            points.resize(ins.volumePointCount);
            ins.volumePoints = points;
        }
        // The reads above cover 241 bytes when there are samples, so a stored size of 263 skips 22
        // more. Without samples it skips whatever follows the count.
        in.seek(start + ins.headerSize);
        for (int s = 0; s < sampleCount; ++s) {
            const size_t sampleStart = in.pos();
            Sample sample;
            sample.lengthBytes = in.u32();
            sample.loopStartBytes = in.u32();
            sample.loopLengthBytes = in.u32();
            sample.volume = in.u8();
            sample.finetune = static_cast<int8_t>(in.u8());
            sample.type = in.u8();
            sample.panning = in.u8();
            sample.relativeNote = static_cast<int8_t>(in.u8());
            in.u8();
            sample.name = in.text(22);
            in.seek(sampleStart + ins.sampleHeaderSize);
            ins.samples.push_back(std::move(sample));
        }
        // Sample data comes after all the sample headers of the instrument, hence the second loop.
        // An odd length is refused so that raw[i + 1] exists.
        for (Sample& sample : ins.samples) {
            if (!(sample.type & 0x10) || sample.lengthBytes % 2 != 0) {
                throw std::runtime_error("expected 16-bit sample data");
            }
            const std::vector<uint8_t> raw = in.bytes(sample.lengthBytes);
            // Deltas add up from 0 in each sample, and the sum is cut to 16 bits: FF 7F 01 00
            // gives 32767, then 32768, which wraps to -32768.
            int16_t value = 0;
            for (size_t i = 0; i < raw.size(); i += 2) {
                value =
                    static_cast<int16_t>(value + static_cast<int16_t>(raw[i] | raw[i + 1] << 8));
                sample.data.push_back(value);
            }
        }
        m.instruments.push_back(std::move(ins));
    }
    if (!in.atEnd()) {
        throw std::runtime_error("bytes left after the last instrument");
    }
    return m;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace xm_test
