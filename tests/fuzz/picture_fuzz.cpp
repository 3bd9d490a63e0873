// A picture as the demo loads and draws it: the check, SDL's BMP loader, then the whole picture
// copied onto a screen of the demo's format, as a layer does. The copy is where a picture's own
// pixel format (any bit depth, masks or palette the file claims) meets the screen's.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "base/picture_file_check.h"
#include "base/screen_format.h"
#include "tests/fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SDL_Surface* const screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, kScreenBitsPerPixel,
                             kRedMask, kGreenMask, kBlueMask, 0);
    const MemoryFile file(data, size);
    std::string refusal;
    if (SDL_RWops* stream = open_picture_file(file.path().c_str(), refusal)) {
        SDL_Surface* picture = SDL_LoadBMP_RW(stream, 1);  // the loader closes the stream
        if (picture != nullptr) {
            SDL_Rect at{0, 0, 0, 0};
            SDL_UpperBlit(picture, nullptr, screen, &at);
            SDL_FreeSurface(picture);
        }
    }
    return 0;
}
