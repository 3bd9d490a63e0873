/*
 * Turns a module into one little-endian byte stream, after checking it as a whole. writeXm calls
 * validate before it writes anything, so the later steps can narrow values to the file's field
 * widths without testing them again. The stream then runs in a fixed order: module header and
 * order table, each pattern with its packed cells, and each instrument with its sample headers and
 * sample data. ByteWriter collects the bytes, and a broken rule leaves as std::invalid_argument
 * with no partial result.
 */
#include "tools/composer/xm_writer.h"

#include <stdexcept>
#include <string>

namespace composer {
namespace {

// Four bytes of size, eight 16-bit fields and the 256-byte order table. The sizes here are written
// into the file, so they must change together with the fields they count.
constexpr uint32_t kModuleHeaderSize = 276;  // from the size field to the order table's end
constexpr uint32_t kPatternHeaderSize = 9;
// The 29 bytes common to both forms, then 4 for the sample header size, 96 of keymap, 2 * 48 of
// envelope points, 8 of envelope counts and positions, 2 of types, 4 of vibrato, 2 of fadeout and
// 22 reserved.
constexpr uint32_t kInstrumentHeaderSize = 263;  // with samples; 29 without
constexpr uint32_t kSampleHeaderSize = 40;
constexpr size_t kMaxEnvelopePoints = 12;

class ByteWriter {
  public:
    // Keeps only the low eight bits, which u16 relies on when it passes v >> 8 unmasked.
    void u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Writes exactly width bytes: longer text is cut, shorter text is filled with zeros, so the
    // fields after it keep their offsets.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        }
    }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void append(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::invalid_argument("xm writer: " + what);
    }
}

void validate(const XmModule& m) {
    require(m.channels >= 2 && m.channels <= 32 && m.channels % 2 == 0,
            "channel count must be even, 2..32");
    require(!m.order.empty() && m.order.size() <= 256, "order list must hold 1..256 entries");
    require(!m.patterns.empty() && m.patterns.size() <= 256, "1..256 patterns");
    require(m.instruments.size() <= 128, "at most 128 instruments");
    require(m.speed >= 1 && m.speed <= 31 && m.bpm >= 32 && m.bpm <= 255, "speed or bpm");
    for (uint8_t index : m.order) {
        require(index < m.patterns.size(), "order names a missing pattern");
    }
    for (const XmPattern& p : m.patterns) {
        require(p.rows >= 1 && p.rows <= 256, "pattern rows must be 1..256");
        require(p.channels == m.channels, "pattern channel count differs from the module's");
        for (const XmCell& c : p.cells) {
            require(c.note <= kNoteOff, "note out of range");
            // Instruments are numbered from 1 in cells and 0 means none, hence <= and not <.
            require(c.instrument <= m.instruments.size(), "cell names a missing instrument");
            require(!(c.note == kNoteOff && c.instrument != 0),
                    "key off must not carry an instrument");
        }
    }
    for (const XmInstrument& ins : m.instruments) {
        require(ins.samples.size() <= 16, "at most 16 samples per instrument");
        require(ins.volumeEnvelope.points.size() <= kMaxEnvelopePoints, "envelope points");
        // The cast to int matters: compared as unsigned, the -1 for no sustain would become a huge
        // index and be refused. An empty envelope accepts only a negative sustain.
        require(ins.volumeEnvelope.sustain < static_cast<int>(ins.volumeEnvelope.points.size()),
                "sustain point outside the envelope");
        for (size_t i = 0; i < ins.volumeEnvelope.points.size(); ++i) {
            require(ins.volumeEnvelope.points[i].value <= 64, "envelope value above 64");
            require(
                i == 0 || ins.volumeEnvelope.points[i].tick > ins.volumeEnvelope.points[i - 1].tick,
                "envelope ticks must rise");
        }
        for (uint8_t s : ins.keymap) {
            // An instrument without samples is written without its keymap, so the entries are not
            // checked.
            require(ins.samples.empty() || s < ins.samples.size(), "keymap names a missing sample");
        }
        for (const XmSample& s : ins.samples) {
            require(s.volume <= 64, "sample volume above 64");
            // Positions count sample frames here, and a loop may end exactly at the end of the
            // data.
            require(s.loop == LoopKind::kNone ||
                        (s.loopLength > 0 && s.loopStart + s.loopLength <= s.data.size()),
                    "sample loop outside the sample");
        }
    }
}

// Fills all 12 slots, 48 bytes, whatever the number of points; the count written later tells how
// many are in use.
void writeEnvelope(ByteWriter& w, const XmEnvelope& env) {
    for (size_t i = 0; i < kMaxEnvelopePoints; ++i) {
        if (i < env.points.size()) {
            w.u16(env.points[i].tick);
            w.u16(env.points[i].value);
        } else {
            w.u32(0);
        }
    }
}

void writeInstrument(ByteWriter& w, const XmInstrument& ins) {
    // The short form stops after the sample count: with no samples, neither keymap, envelopes nor
    // sample headers follow.
    if (ins.samples.empty()) {
        w.u32(29);
        w.text(ins.name, 22);
        w.u8(0);
        w.u16(0);
        return;
    }
    w.u32(kInstrumentHeaderSize);
    w.text(ins.name, 22);
    w.u8(0);  // type
    w.u16(static_cast<uint32_t>(ins.samples.size()));
    w.u32(kSampleHeaderSize);
    for (uint8_t s : ins.keymap) {
        w.u8(s);
    }
    writeEnvelope(w, ins.volumeEnvelope);
    writeEnvelope(w, XmEnvelope{});  // no panning envelope
    const auto& env = ins.volumeEnvelope;
    w.u8(static_cast<uint32_t>(env.points.size()));
    w.u8(0);  // panning points
    // A missing sustain is stored as point 0, and bit 1 of volumeType, left clear below, marks it
    // as unused.
    w.u8(env.sustain < 0 ? 0 : env.sustain);
    w.u8(0);  // volume loop start
    w.u8(0);  // volume loop end
    w.u8(0);  // panning sustain
    w.u8(0);  // panning loop start
    w.u8(0);  // panning loop end
    uint32_t volumeType = env.points.empty() ? 0 : 1;
    if (!env.points.empty() && env.sustain >= 0) {
        volumeType |= 2;
    }
    w.u8(volumeType);
    w.u8(0);  // panning type
    w.u8(ins.vibratoType);
    w.u8(ins.vibratoSweep);
    w.u8(ins.vibratoDepth);
    w.u8(ins.vibratoRate);
    w.u16(ins.fadeout);
    w.zeros(22);  // reserved

    for (const XmSample& s : ins.samples) {
        // Lengths and loop positions go out in bytes, two per frame: a loop of 32 frames starting
        // at 4128 is stored as 64 starting at 8256.
        const auto bytes = static_cast<uint32_t>(s.data.size() * 2);
        w.u32(bytes);
        w.u32(s.loop == LoopKind::kNone ? 0 : s.loopStart * 2);
        w.u32(s.loop == LoopKind::kNone ? 0 : s.loopLength * 2);
        w.u8(s.volume);
        w.u8(static_cast<uint8_t>(s.finetune));
        // The loop kind sits in the low bits beside the 16-bit flag, so a forward loop gives 0x11.
        w.u8(static_cast<uint32_t>(s.loop) | 0x10);  // 16-bit samples
        w.u8(s.panning);
        w.u8(static_cast<uint8_t>(s.relativeNote));
        w.u8(0);  // reserved
        w.text(s.name, 22);
    }
    // A second pass, because the data blocks follow after all the headers of the instrument, in
    // the same order.
    for (const XmSample& s : ins.samples) {
        w.append(deltaEncode(s.data));
    }
}

}  // namespace

std::vector<uint8_t> packPatternData(const XmPattern& pattern) {
    std::vector<uint8_t> out;
    for (const XmCell& c : pattern.cells) {
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
        uint8_t mask = 0;
        int present = 0;
        for (int i = 0; i < 5; ++i) {
            if (fields[i] != 0) {
                mask |= static_cast<uint8_t>(1 << i);
                ++present;
            }
        }
        // A full cell takes five raw bytes where the flagged form would take six. Its first byte
        // is the note, at most 97 after validate, so bit 7 is clear and a reader can tell it from
        // a flag byte.
        if (present == 5) {
            out.insert(out.end(), fields, fields + 5);
            continue;
        }
        // Note 49 with instrument 1 becomes 0x83, 49, 1; an empty cell is the single byte 0x80.
        out.push_back(0x80 | mask);
        for (int i = 0; i < 5; ++i) {
            if (fields[i] != 0) {
                out.push_back(fields[i]);
            }
        }
    }
    return out;
}

std::vector<uint8_t> deltaEncode(std::span<const int16_t> samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    int16_t previous = 0;
    for (int16_t s : samples) {
        // The difference wraps modulo 65536, so each jump fits 16 bits: from 32767 to -32768 the
        // delta is 1, and adding with the same wrap restores the sample.
        const auto delta =
            static_cast<uint16_t>(static_cast<uint16_t>(s) - static_cast<uint16_t>(previous));
        out.push_back(static_cast<uint8_t>(delta & 0xFF));
        out.push_back(static_cast<uint8_t>(delta >> 8));
        previous = s;
    }
    return out;
}

std::vector<uint8_t> writeXm(const XmModule& m) {
    validate(m);
    ByteWriter w;
    w.text("Extended Module: ", 17);
    w.text(m.name, 20);
    w.u8(0x1A);
    w.text(m.tracker, 20);
    w.u16(0x0104);
    w.u32(kModuleHeaderSize);
    w.u16(static_cast<uint32_t>(m.order.size()));
    w.u16(0);  // restart position
    w.u16(m.channels);
    w.u16(static_cast<uint32_t>(m.patterns.size()));
    w.u16(static_cast<uint32_t>(m.instruments.size()));
    w.u16(1);  // linear frequency table
    w.u16(m.speed);
    w.u16(m.bpm);
    for (size_t i = 0; i < 256; ++i) {
        w.u8(i < m.order.size() ? m.order[i] : 0);
    }
    for (const XmPattern& p : m.patterns) {
        const std::vector<uint8_t> packed = packPatternData(p);
        // The size field has 16 bits. The largest grid allowed, 256 rows of 32 full cells, packs
        // to 40960 bytes.
        require(packed.size() <= 0xFFFF, "packed pattern too large");
        w.u32(kPatternHeaderSize);
        w.u8(0);  // packing type
        w.u16(p.rows);
        w.u16(static_cast<uint32_t>(packed.size()));
        w.append(packed);
    }
    for (const XmInstrument& ins : m.instruments) {
        writeInstrument(w, ins);
    }
    return w.take();
}

}  // namespace composer
