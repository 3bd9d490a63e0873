/*
 * Builds the data folder a test runs against and then damages one file in it on request.
 * write_data_folder has to come first, because several spoils are made by altering the bytes
 * already in place. Generated pictures take their pattern from the file's position in kDataFiles,
 * so a test can work out the same seed and predict the pixels. Failures come back as false with a
 * reason in the caller's string.
 */
#include "tests/reliability/fixture_data.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "tests/reliability/fixture_module.h"
#include "tests/reliability/fixture_pictures.h"

namespace fs = std::filesystem;

namespace {

// Indexed by the value of Spoil, in both directions, so the order here must match the enum entry
// for entry. A new spoil needs its name at the same position.
constexpr std::array<std::string_view, 16> kSpoilNames = {
    "missing",
    "empty",
    "cut",
    "random",
    "other",
    "false-size",
    "1x1",
    "4096",
    "8bit",
    "24bit",
    "32bit-alpha",
    "fifo",
    "cut-in-sample",
    "note-and-kick-a",
    "note-and-kick-b",
    "swollen",
};

constexpr int kHugeSide = 4096;
constexpr std::uint32_t kFalseSide = 16384;

// Width and height of the BMP information header, in every version after the first.
void promise_size(std::vector<char>& bmp, std::uint32_t side) {
    // The 14-byte file header and the 4-byte size field put the width at 18 and the height at 22.
    // Both are little-endian: 16384 is stored as 00 40 00 00. Bytes past the end of a short file
    // are skipped.
    for (std::size_t at : {18u, 22u}) {
        for (std::size_t i = 0; i < 4 && at + i < bmp.size(); ++i) {
            bmp[at + i] = static_cast<char>(side >> (8 * i));
        }
    }
}

// Byte changes to the project's module, each checked against the byte it replaces, so a module
// made anew fails here rather than making a different test.
struct ByteChange {
    std::size_t at;
    unsigned char was;
    unsigned char becomes;
};

// Stops at the first mismatch but keeps the changes already made, so on false the caller must
// throw the buffer away. spoil_file does so by writing only after a true result.
bool change_bytes(std::vector<char>& bytes, std::initializer_list<ByteChange> changes) {
    for (const ByteChange& change : changes) {
        if (change.at >= bytes.size() ||
            static_cast<unsigned char>(bytes[change.at]) != change.was) {
            return false;
        }
        bytes[change.at] = static_cast<char>(change.becomes);
    }
    return true;
}

// The project's module with its first four instruments' samples (one each) claiming
// 0x0FFFFF00 bytes, written as a sparse file that holds them all: 1 GB that takes 432 KB.
bool write_swollen_module(const fs::path& path, const std::vector<char>& xm) {
    constexpr std::size_t kFirstInstrument = 12256;  // after the patterns
    constexpr std::size_t kInstrumentHeader = 263;
    constexpr std::size_t kSampleHeader = 40;
    constexpr std::uint32_t kClaim = 0x0FFFFF00;
    // Opening empties the target, so xm must have been read from it beforehand. When a later check
    // returns false, the file is left cut short.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::size_t at = kFirstInstrument;
    if (xm.size() <= at) {
        return false;
    }
    out.write(xm.data(), static_cast<std::streamsize>(at));
    for (int instrument = 0; instrument < 4; ++instrument) {
        // The size check must come first, as it keeps the read at byte 27 and the copy below
        // inside xm. Byte 27 is the low byte of the sample count, after a 4-byte size, a 22-byte
        // name and a type byte.
        if (xm.size() < at + kInstrumentHeader + kSampleHeader ||
            static_cast<unsigned char>(xm[at + 27]) != 1) {
            return false;
        }
        std::vector<char> headers(
            xm.begin() + static_cast<std::ptrdiff_t>(at),
            xm.begin() + static_cast<std::ptrdiff_t>(at + kInstrumentHeader + kSampleHeader));
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            // The real length is gathered from the same bytes that the claim replaces, so each
            // byte must be read before it is overwritten. The real length is still needed to find
            // the next instrument in xm.
            length |= static_cast<std::uint32_t>(
                          static_cast<unsigned char>(headers[kInstrumentHeader + i]))
                      << (8 * i);
            headers[kInstrumentHeader + i] = static_cast<char>(kClaim >> (8 * i));
        }
        out.write(headers.data(), static_cast<std::streamsize>(headers.size()));
        // Seeking past the end leaves a hole that the next write closes. Four holes of 268435200
        // bytes give the 1 GB.
        out.seekp(kClaim, std::ios::cur);
        // Steps through xm by the real length while the output moved on by the claimed one, so the
        // two positions drift apart.
        at += headers.size() + length;
    }
    // The rest of the module after the swollen samples, so the file ends with real data.
    if (at > xm.size()) {
        return false;
    }
    out.write(xm.data() + at, static_cast<std::streamsize>(xm.size() - at));
    return static_cast<bool>(out);
}

std::vector<char> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write_bytes(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// The same bytes on every run: the check must be repeatable.
std::vector<char> random_bytes(std::size_t size, std::uint32_t seed) {
    std::vector<char> bytes(size);
    // The generator would give only zeros from a zero state. The seeds from fixture_seed, starting
    // at 1, all lead to a nonzero one.
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

bool make_fixture(const fs::path& path, const DataFile& file) {
    if (!file.is_picture()) {
        // This module is 812 bytes long, so the four spoils that alter the project's own module
        // fail on it: their offsets lie beyond its end.
        const auto module = fixture_module();
        return write_bytes(path, reinterpret_cast<const char*>(module.data()), module.size());
    }
    return write_fixture_bmp(path, PictureLayout::Rgb24, fixture_seed(file), file.width,
                             file.height);
}

}  // namespace

std::string_view spoil_name(Spoil spoil) {
    return kSpoilNames[static_cast<std::size_t>(spoil)];
}

std::optional<Spoil> spoil_named(std::string_view name) {
    for (std::size_t i = 0; i < kSpoilNames.size(); ++i) {
        if (kSpoilNames[i] == name) {
            return static_cast<Spoil>(i);
        }
    }
    return std::nullopt;
}

const DataFile* data_file_named(std::string_view name) {
    for (const DataFile& file : kDataFiles) {
        if (name == file.name) {
            return &file;
        }
    }
    return nullptr;
}

int fixture_seed(const DataFile& file) {
    // Works by address, so file must be an element of kDataFiles itself and not a copy. The first
    // entry gives 1. data_file_named returns a pointer into the array, which keeps this true.
    return static_cast<int>(&file - kDataFiles.data()) + 1;
}

std::pair<int, int> spoiled_size(const DataFile& file, Spoil spoil) {
    switch (spoil) {
        case Spoil::OnePixel:
            return {1, 1};
        case Spoil::Huge:
            return {kHugeSide, kHugeSide};
        default:
            return {file.width, file.height};
    }
}

bool write_data_folder(const fs::path& dir, const fs::path& project_data, std::string& error) {
    std::error_code failure;
    // A failure here isn't tested by itself; it shows up as the first file that can't be written.
    fs::create_directories(dir / "data", failure);
    for (const DataFile& file : kDataFiles) {
        const fs::path source = project_data / file.name;
        const fs::path target = dir / "data" / file.name;
        const bool written =
            fs::is_regular_file(source)
                ? fs::copy_file(source, target, fs::copy_options::overwrite_existing, failure)
                : make_fixture(target, file);
        if (!written) {
            error = "cannot write " + target.string();
            return false;
        }
    }
    return true;
}

bool spoil_file(const fs::path& dir, const DataFile& file, Spoil spoil, std::string& error) {
    const fs::path path = dir / "data" / file.name;
    // Read before the switch because the writers below truncate the same path. If an earlier spoil
    // left a FIFO here, opening it would wait for a writer.
    const std::vector<char> original = read_bytes(path);
    const int seed = fixture_seed(file);
    const auto [width, height] = spoiled_size(file, spoil);
    // Pictures made for the module's name are small: the module only needs a foreign file.
    const int picture_width = file.is_picture() ? width : 16;
    const int picture_height = file.is_picture() ? height : 16;
    bool done = false;
    switch (spoil) {
        case Spoil::Missing:
            // remove returns false when there was nothing to delete, so a file already gone counts
            // as a failed spoil.
            done = fs::remove(path);
            break;
        case Spoil::Empty:
            done = write_bytes(path, nullptr, 0);
            break;
        case Spoil::CutInHalf:
            done = write_bytes(path, original.data(), original.size() / 2);
            break;
        case Spoil::RandomBytes: {
            const auto noise = random_bytes(original.size(), static_cast<std::uint32_t>(seed));
            done = write_bytes(path, noise.data(), noise.size());
            break;
        }
        case Spoil::OtherFormat:
            done = write_fixture_png(path, seed, picture_width, picture_height);
            break;
        case Spoil::FalseSize: {
            std::vector<char> altered = original;
            // Only the two sizes change. The file keeps its length, so it holds far fewer pixels
            // than it now promises.
            promise_size(altered, kFalseSide);
            done = write_bytes(path, altered.data(), altered.size());
            break;
        }
        // These three differ only in the width and height that spoiled_size chose above.
        case Spoil::OnePixel:
        case Spoil::Huge:
        case Spoil::Rgb24:
            done = write_fixture_bmp(path, PictureLayout::Rgb24, seed, width, height);
            break;
        case Spoil::Palette8:
            done = write_fixture_bmp(path, PictureLayout::Palette8, seed, width, height);
            break;
        case Spoil::Argb32:
            done = write_fixture_bmp(path, PictureLayout::Argb32, seed, width, height);
            break;
        case Spoil::Fifo:
            // mkfifo fails if the name exists, so the file has to go first.
            done = fs::remove(path) && mkfifo(path.c_str(), 0644) == 0;
            break;
        case Spoil::CutInSample:
            done = original.size() > 36000 && write_bytes(path, original.data(), 36000);
            break;
        case Spoil::NoteAndKickA:
        case Spoil::NoteAndKickB: {
            // Offset 12519 is the first instrument's start, 12256, plus its 263-byte header: the
            // low byte of the sample length. Clearing 0xB8 there shortens the sample by 184 bytes.
            // Raising the next byte from 0x31 to 0x7F lengthens it by 0x4E00, or 19968.
            std::vector<char> altered = original;
            done = (spoil == Spoil::NoteAndKickA
                        ? change_bytes(altered, {{5258, 0x80, 0x00}, {12519, 0xB8, 0x00}})
                        : change_bytes(altered, {{1816, 0x87, 0x00}, {12520, 0x31, 0x7F}})) &&
                   write_bytes(path, altered.data(), altered.size());
            break;
        }
        case Spoil::Swollen:
            done = write_swollen_module(path, original);
            break;
    }
    if (!done) {
        error = "cannot spoil " + path.string() + " as " + std::string(spoil_name(spoil));
    }
    return done;
}
