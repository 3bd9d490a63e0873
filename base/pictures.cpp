#include "base/pictures.h"

#include <cstdio>

#include "base/bmp_size_check.h"

void PictureSet::load() {
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const std::string path = picture_path(static_cast<Picture>(i));
        SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
        const char* refusal = nullptr;
        if (stream != nullptr && !bmp_rows_fit_in_file(stream)) {
            SDL_RWclose(stream);
            stream = nullptr;
            refusal = "its pixel rows run past the end of the file";
        }
        // The loader closes the stream; a stream that did not open is reported as such.
        surfaces_[i] = stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
        if (surfaces_[i] == nullptr) {
            std::fprintf(stderr, "zentrova: cannot load %s: %s\n", path.c_str(),
                         refusal != nullptr ? refusal : SDL_GetError());
        }
    }
}

void PictureSet::release(SDL_Surface* screen) {
    for (SDL_Surface*& surface : surfaces_) {
        SDL_FreeSurface(surface);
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
    return std::string(kDataDirectory) + "/" + picture_file(role);
}
