#pragma once

#include <SDL.h>

#include <string>

// Opens a picture for SDL's BMP loader, or refuses it with a reason before the loader sees it:
// a file that is not a regular file, a header that claims more pixels than any picture of this
// demo could have, whatever the compression (the loader allocates and clears the whole picture
// before it reads a row, so a damaged header in a small file could ask for gigabytes), or
// uncompressed rows that cannot all be in the file (the loader would refuse those anyway, once
// it ran out of rows). Run-length rows are left to the loader.
// Returns a stream at the file's start, or null with the reason.
SDL_RWops* open_picture_file(const char* path, std::string& refusal);
