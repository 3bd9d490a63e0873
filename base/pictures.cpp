/*
 * Fills one slot per picture role from its file, through the header check and then SDL's loader,
 * and carries on after a failure so that one bad file costs only its own picture.
 */
#include "base/pictures.h"

#include <cstdio>
#include <string>

#include "base/picture_file_check.h"

void PictureSet::load() {
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const std::string path = picture_path(static_cast<Picture>(i));
        std::string refusal;
        SDL_RWops* stream = open_picture_file(path.c_str(), refusal);
        // The loader closes the stream.
        surfaces_[i] = stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
        if (surfaces_[i] == nullptr) {
            // An empty refusal means the check passed the file and the loader failed, so SDL has
            // the reason.
            std::fprintf(stderr, "zentrova: cannot load %s: %s\n", path.c_str(),
                         refusal.empty() ? SDL_GetError() : refusal.c_str());
        }
    }
}

void PictureSet::release(SDL_Surface* screen) {
    for (SDL_Surface*& surface : surfaces_) {
        SDL_FreeSurface(surface);
        // The destructor releases again after an explicit call; null slots make that second pass
        // do nothing.
        surface = nullptr;
    }
    SDL_FreeSurface(screen);
}

void PictureSet::replace(Picture role, SDL_Surface* surface) {
    SDL_Surface*& slot = surfaces_[static_cast<std::size_t>(role)];
    SDL_FreeSurface(slot);
    slot = surface;
}

std::string picture_path(Picture role) {
    return data_path(picture_file(role));
}
