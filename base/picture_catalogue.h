#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "base/data_folder.h"

// The eight pictures, in load order. The same order is used for release.
enum class Picture : std::size_t {
    FirstWord,    // word strip cut into pieces by the opening scene
    SecondWord,   // the second word strip
    Title,        // full screen, dissolved in block by block
    Landscape,    // full screen, swapped in tile by tile
    FirstCredit,  // the three credit pictures, shown in turn inside the box
    SecondCredit,
    ThirdCredit,
    End,  // the end picture, slid in and held
};

inline constexpr std::size_t kPictureCount = 8;

// Each picture's file in the data folder, by role. The demo loads these names and the picture
// generator writes them.
inline constexpr std::array<const char*, kPictureCount> kPictureFiles = {
    "molquist.bmp", "present.bmp",    "zentrova.bmp", "waterfall.bmp",
    "tarvelin.bmp", "bexomunder.bmp", "gorpa.bmp",    "wumble.bmp",
};

// The module in the data folder, written by the composer.
inline constexpr const char* kMusicFile = "zentrova.xm";

constexpr const char* picture_file(Picture role) {
    return kPictureFiles[static_cast<std::size_t>(role)];
}

// A file of the data folder, as the demo and the capture open it.
inline std::string data_path(const char* file) {
    return data_folder() + "/" + file;
}

inline std::string music_path() {
    return data_path(kMusicFile);
}
