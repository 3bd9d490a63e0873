#pragma once

#include <SDL.h>

// The loader allocates and clears the whole picture its header promises before it reads a
// single row, so a damaged header in a small file could ask for gigabytes. An uncompressed
// picture whose rows cannot all be in the file is refused first; the loader would refuse it
// anyway once it ran out of rows. Compressed (run-length) pictures are left to the loader.
// Says whether the rows fit; leaves the stream at its start.
bool bmp_rows_fit_in_file(SDL_RWops* stream);
