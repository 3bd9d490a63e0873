#include "tests/reliability/fixture_data.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/reliability/fixture_module.h"
#include "tests/reliability/fixture_pictures.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 12> kSpoilNames = {
    "missing", "empty", "cut",  "random", "other",       "false-size",
    "1x1",     "4096",  "8bit", "24bit",  "32bit-alpha", "fifo",
};

constexpr int kHugeSide = 4096;
constexpr std::uint32_t kFalseSide = 16384;

// Width and height of the BMP information header, in every version after the first.
void promise_size(std::vector<char>& bmp, std::uint32_t side) {
    for (std::size_t at : {18u, 22u}) {
        for (std::size_t i = 0; i < 4 && at + i < bmp.size(); ++i) {
            bmp[at + i] = static_cast<char>(side >> (8 * i));
        }
    }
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
    const std::vector<char> original = read_bytes(path);
    const int seed = fixture_seed(file);
    const auto [width, height] = spoiled_size(file, spoil);
    // Pictures made for the module's name are small: the module only needs a foreign file.
    const int picture_width = file.is_picture() ? width : 16;
    const int picture_height = file.is_picture() ? height : 16;
    bool done = false;
    switch (spoil) {
        case Spoil::Missing:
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
            promise_size(altered, kFalseSide);
            done = write_bytes(path, altered.data(), altered.size());
            break;
        }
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
            done = fs::remove(path) && mkfifo(path.c_str(), 0644) == 0;
            break;
    }
    if (!done) {
        error = "cannot spoil " + path.string() + " as " + std::string(spoil_name(spoil));
    }
    return done;
}
