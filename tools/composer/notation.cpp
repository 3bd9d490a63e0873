/*
 * Parses the compact song text into cells of the pattern a PatternBuilder owns. The tonal parser
 * splits its text into tokens and the drum parser reads single characters, but both advance a
 * running row from startRow and return where it ended. Writes reach the pattern through cell,
 * which checks the bounds. Rejected input throws, and cells written before the throw stay written.
 * echo reads cells already in place, so it has to run after the track it copies.
 */
#include "tools/composer/notation.h"

#include <charconv>
#include <stdexcept>

namespace composer {
namespace {

constexpr int kRowsPerBar = 16;

bool isSpace(char c) {
    return c == ' ' || c == '\n';
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i])) {
            ++i;
        }
        // Trailing whitespace brings the scan to the end with nothing collected; this keeps an
        // empty token out of the list.
        if (i > start) {
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

// A bar line must fall on a whole bar from where the track began: catches miscounted rows.
void checkBarLine(int row, int startRow) {
    if ((row - startRow) % kRowsPerBar != 0) {
        throw std::invalid_argument("bar line at row " + std::to_string(row) +
                                    " is not on a bar boundary");
    }
}

int parseHex(std::string_view digits, std::string_view token) {
    int value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops at the first character it cannot use, so the end check is what rejects "2G"
    // instead of reading it as 2.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        throw std::invalid_argument("bad hex in token '" + std::string(token) + "'");
    }
    return value;
}

struct DrumHit {
    char symbol;
    Ins instrument;
    int volume;  // 0..64
};

constexpr DrumHit kDrumHits[] = {
    {'K', Ins::kKick, 56},    {'S', Ins::kSnare, 44}, {'R', Ins::kSnare, 30},
    {'s', Ins::kSnare, 18},   {'H', Ins::kHat, 30},   {'h', Ins::kHat, 18},
    {'O', Ins::kOpenHat, 28}, {'C', Ins::kCrash, 36}, {'W', Ins::kSweep, 36},
};

constexpr uint8_t kDrumNote = 61;  // C-5: drum samples are laid out for it

}  // namespace

uint8_t parseNote(std::string_view name) {
    static constexpr std::string_view kNames = "C-C#D-D#E-F-F#G-G#A-A#B-";
    if (name.size() != 3 || name[2] < '0' || name[2] > '7') {
        throw std::invalid_argument("bad note '" + std::string(name) + "'");
    }
    for (int step = 0; step < 12; ++step) {
        if (kNames.substr(step * 2, 2) == name.substr(0, 2)) {
            // "A-3" is octave 3, step 9: 3 * 12 + 9 + 1 = 46. The highest name, "B-7", gives 96,
            // the top of the range note accepts.
            return static_cast<uint8_t>((name[2] - '0') * 12 + step + 1);
        }
    }
    throw std::invalid_argument("bad note '" + std::string(name) + "'");
}

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
        // The space keeps the last token of one copy from running into the first of the next.
        out += ' ';
    }
    return out;
}

XmCell& PatternBuilder::cell(int row, int channel) {
    if (row < 0 || row >= pattern_.rows || channel < 0 || channel >= pattern_.channels) {
        throw std::out_of_range("row " + std::to_string(row) + " channel " +
                                std::to_string(channel) + " lies outside the pattern");
    }
    return pattern_.at(row, channel);
}

// Bar lines take no row, a rest takes its count, and a note or key off takes one.
int PatternBuilder::track(int channel, Ins instrument, std::string_view text, int startRow) {
    int row = startRow;
    for (std::string_view token : tokens(text)) {
        if (token == "|") {
            checkBarLine(row, startRow);
            continue;
        }
        std::string_view body = token;
        std::string_view effect;
        if (const size_t slash = token.find('/'); slash != std::string_view::npos) {
            body = token.substr(0, slash);
            effect = token.substr(slash + 1);
        }
        // The effect goes on the token's first row, before a rest moves on. Order against the note
        // does not matter, since note leaves the effect fields alone. "./F7D" gives effect 0xF
        // with parameter 0x7D, which is 125.
        if (!effect.empty()) {
            if (effect.size() != 3) {
                throw std::invalid_argument("bad effect in token '" + std::string(token) + "'");
            }
            const int code = parseHex(effect.substr(0, 1), token);
            this->effect(row, channel, static_cast<uint8_t>(code),
                         static_cast<uint8_t>(parseHex(effect.substr(1), token)));
        }
        // A bare "." is one row and ".7" is seven. Rests write no cell, so whatever the channel
        // already holds there stays.
        if (body.starts_with('.')) {
            int count = 1;
            if (body.size() > 1) {
                const auto [end, error] =
                    std::from_chars(body.data() + 1, body.data() + body.size(), count);
                if (error != std::errc{} || end != body.data() + body.size() || count < 1) {
                    throw std::invalid_argument("bad rest '" + std::string(token) + "'");
                }
            }
            row += count;
            continue;
        }
        if (body == "==") {
            cell(row, channel).note = kNoteOff;
            ++row;
            continue;
        }
        // "A-3:2C" splits into the name "A-3" and volume 0x2C, or 44. A body shorter than three
        // characters is left for parseNote to reject.
        std::string_view name = body.substr(0, 3);
        int volume = -1;
        if (body.size() > 3) {
            if (body[3] != ':') {
                throw std::invalid_argument("bad token '" + std::string(token) + "'");
            }
            volume = parseHex(body.substr(4), token);
        }
        note(row, channel, instrument, name, volume);
        ++row;
    }
    // Rests can step past the end without touching a cell, so the bounds check in cell would miss
    // them. A row equal to the row count is fine: the track filled the pattern exactly.
    if (row > pattern_.rows) {
        throw std::out_of_range("track runs past the pattern's end");
    }
    return row;
}

// There are no rest counts here: a digit is an unknown drum, so each empty row needs its own '.'.
int PatternBuilder::drums(int channel, std::string_view text, int startRow) {
    int row = startRow;
    for (char c : text) {
        if (c == '|') {
            checkBarLine(row, startRow);
            continue;
        }
        if (isSpace(c)) {
            continue;
        }
        if (c != '.') {
            const DrumHit* hit = nullptr;
            for (const DrumHit& h : kDrumHits) {
                if (h.symbol == c) {
                    hit = &h;
                }
            }
            if (hit == nullptr) {
                throw std::invalid_argument(std::string("unknown drum '") + c + "'");
            }
            XmCell& target = cell(row, channel);
            target.note = kDrumNote;
            target.instrument = static_cast<uint8_t>(hit->instrument);
            // The volume column stores a set volume as 0x10 plus the level, so a kick at 56
            // becomes 0x48.
            target.volume = static_cast<uint8_t>(0x10 + hit->volume);
        }
        ++row;
    }
    if (row > pattern_.rows) {
        throw std::out_of_range("drum track runs past the pattern's end");
    }
    return row;
}

void PatternBuilder::note(int row, int channel, Ins instrument, std::string_view name, int volume) {
    note(row, channel, instrument, parseNote(name), volume);
}

// Both range checks come before the cell is fetched, so a rejected note changes nothing. Any
// effect already in the cell survives.
void PatternBuilder::note(int row, int channel, Ins instrument, uint8_t noteNumber, int volume) {
    if (volume > 0x40) {
        throw std::invalid_argument("volume above 0x40");
    }
    if (noteNumber < 1 || noteNumber > 96) {
        throw std::invalid_argument("note out of range");
    }
    XmCell& target = cell(row, channel);
    target.note = noteNumber;
    target.instrument = static_cast<uint8_t>(instrument);
    // 0 leaves the column empty, so the sample's own volume applies, while an explicit volume of 0
    // is stored as 0x10. echo depends on this difference.
    target.volume = volume < 0 ? 0 : static_cast<uint8_t>(0x10 + volume);
}

void PatternBuilder::effect(int row, int channel, uint8_t effect, uint8_t param) {
    XmCell& target = cell(row, channel);
    target.effect = effect;
    target.param = param;
}

// Notes in the last `delay` rows have no echo, as it would fall outside the pattern: with 128 rows
// and a delay of 3, the last row copied is 124, landing on 127.
void PatternBuilder::echo(int from, int to, int delay, int defaultVolume, int volumePercent,
                          uint8_t panning) {
    // Going from the bottom up, each row is read before an echo can land on it, so even with from
    // equal to to an echo is not echoed again.
    for (int row = pattern_.rows - 1 - delay; row >= 0; --row) {
        const XmCell source = cell(row, from);
        if (source.note == 0) {
            continue;
        }
        XmCell& target = cell(row + delay, to);
        target.note = source.note;
        target.instrument = source.instrument;
        // A key off is copied too, so the echo stops `delay` rows after its source, but it needs
        // no volume or panning.
        if (source.note != kNoteOff) {
            const int volume = source.volume != 0 ? source.volume - 0x10 : defaultVolume;
            // With a default of 54 at 40 percent, 54 * 40 / 100 rounds down to 21 and is stored as
            // 0x25.
            target.volume = static_cast<uint8_t>(0x10 + volume * volumePercent / 100);
            target.effect = 0x8;
            target.param = panning;
        }
    }
}

}  // namespace composer
