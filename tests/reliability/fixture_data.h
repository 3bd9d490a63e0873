#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/picture_catalogue.h"
#include "base/screen_format.h"

// The nine files the demo reads, with the size each picture is drawn at when this folder makes
// it itself. The module has no size.
struct DataFile {
    const char* name;  // inside data/
    int width;
    int height;
    bool is_picture() const { return width > 0; }
};

inline constexpr std::array<DataFile, kPictureCount + 1> kDataFiles = {{
    {picture_file(Picture::FirstWord), 114, 19},
    {picture_file(Picture::SecondWord), 102, 19},
    {picture_file(Picture::Title), kScreenWidth, kScreenHeight},
    {picture_file(Picture::Landscape), kScreenWidth, kScreenHeight},
    {picture_file(Picture::FirstCredit), 140, 60},
    {picture_file(Picture::SecondCredit), 140, 60},
    {picture_file(Picture::ThirdCredit), 140, 50},
    {picture_file(Picture::End), kScreenWidth, kScreenHeight},
    {kMusicFile, 0, 0},
}};

// The ways a file can be spoiled. The first six and the FIFO leave nothing a loader can read;
// the rest are readable pictures of an odd size or layout.
enum class Spoil {
    Missing,
    Empty,
    CutInHalf,
    RandomBytes,
    OtherFormat,  // a PNG under the file's own name
    FalseSize,    // a picture's own header altered to promise 16384x16384 pixels
    OnePixel,     // 1x1
    Huge,         // 4096x4096
    Palette8,     // 8-bit palette, the role's size
    Rgb24,        // 24-bit, the role's size
    Argb32,       // 32-bit with an alpha mask, the role's size
    Fifo,         // a FIFO in the file's place, which nothing ever writes to
    // The project's own module, altered where libmikmod trips over it:
    CutInSample,   // cut inside a sample, at byte 36000
    NoteAndKickA,  // a pattern byte and the kick sample's length changed
    NoteAndKickB,  // another pattern byte and the kick's length made longer
    Swollen,       // four samples claiming 0x0FFFFF00 bytes each, a sparse file that holds them
};

inline constexpr std::array<Spoil, 6> kUnreadable = {Spoil::Missing,     Spoil::Empty,
                                                     Spoil::CutInHalf,   Spoil::RandomBytes,
                                                     Spoil::OtherFormat, Spoil::Fifo};
// A picture can also lie about its size.
inline constexpr std::array<Spoil, 6> kUnreadablePictures = {Spoil::Missing,     Spoil::Empty,
                                                             Spoil::CutInHalf,   Spoil::RandomBytes,
                                                             Spoil::OtherFormat, Spoil::FalseSize};
// Modules libmikmod would load and then read memory it does not own, or allocate a gigabyte for.
inline constexpr std::array<Spoil, 4> kHostileModules = {Spoil::CutInSample, Spoil::NoteAndKickA,
                                                         Spoil::NoteAndKickB, Spoil::Swollen};
inline constexpr std::array<Spoil, 5> kOddPictures = {Spoil::OnePixel, Spoil::Huge, Spoil::Palette8,
                                                      Spoil::Rgb24, Spoil::Argb32};

std::string_view spoil_name(Spoil spoil);
std::optional<Spoil> spoil_named(std::string_view name);
const DataFile* data_file_named(std::string_view name);

// The seed of the pattern in a picture this folder makes for a file.
int fixture_seed(const DataFile& file);

// Fills dir/data with the nine files: a copy of the project's own where it has one, otherwise
// a picture or module made here. Returns false, with a reason, if a file could not be written.
bool write_data_folder(const std::filesystem::path& dir, const std::filesystem::path& project_data,
                       std::string& error);

// Replaces one file of dir/data as the spoil says.
bool spoil_file(const std::filesystem::path& dir, const DataFile& file, Spoil spoil,
                std::string& error);

// The width and height a spoiled picture has; the role's own for the same-size layouts.
std::pair<int, int> spoiled_size(const DataFile& file, Spoil spoil);
