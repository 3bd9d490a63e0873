// A picture as the demo loads it: the check, then SDL's BMP loader.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "base/picture_file_check.h"
#include "tests/fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    std::string refusal;
    if (SDL_RWops* stream = open_picture_file(file.path().c_str(), refusal)) {
        SDL_FreeSurface(SDL_LoadBMP_RW(stream, 1));  // the loader closes the stream
    }
    return 0;
}
