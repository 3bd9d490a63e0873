#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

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

inline constexpr std::array<const char*, kPictureCount> kPicturePaths = {
    "data/molquist.bmp", "data/present.bmp",    "data/zentrova.bmp", "data/waterfall.bmp",
    "data/tarvelin.bmp", "data/bexomunder.bmp", "data/gorpa.bmp",    "data/wumble.bmp",
};

// Owns the pictures from start-up to shutdown. A picture that fails to load stays null:
// SDL refuses blits from it, so its layers draw nothing.
class PictureSet {
  public:
    PictureSet() = default;
    ~PictureSet() { release(nullptr); }
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;

    // Loads every picture relative to the working directory, in the file's own pixel format.
    // Each failure prints one warning line naming the file and SDL's reason.
    void load();
    // Frees the pictures in load order, then the screen (which SDL ignores for the display).
    void release(SDL_Surface* screen);

    // Puts a picture made elsewhere in a role, freeing the one it replaces.
    void replace(Picture role, SDL_Surface* surface);

    SDL_Surface* operator[](Picture role) const {
        return surfaces_[static_cast<std::size_t>(role)];
    }

  private:
    std::array<SDL_Surface*, kPictureCount> surfaces_{};
};
