#pragma once

#include <SDL.h>

#include <string>

// The largest picture accepted, each way. Every picture the demo shows is at most the 320x240
// screen; 4096 leaves room for any picture made for a desktop display (a 4K screen is 3840
// wide) while a whole picture stays within 4096 x 4096 x 4 bytes = 64 MB.
inline constexpr long long kMaxPictureSide = 4096;
inline constexpr long long kMaxPictureBytes = kMaxPictureSide * kMaxPictureSide * 4;

// Opens a picture for SDL's BMP loader, or refuses it with a reason before the loader sees it:
// a file that is not a regular file, a header that claims more pixels than any picture of this
// demo could have, whatever the compression (the loader allocates and clears the whole picture
// before it reads a row), or uncompressed rows that cannot all be in the file.
// Returns a stream at the file's start, or null with the reason.
SDL_RWops* open_picture_file(const char* path, std::string& refusal);
