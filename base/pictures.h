#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <string>

#include "base/picture_catalogue.h"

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

// The path the demo loads a picture from: the picture's file in data_folder().
std::string picture_path(Picture role);
