// reliability-fixtures: makes a data folder for a run of the demo, optionally with one file
// spoiled.
//   reliability-fixtures DIR PROJECT_DATA [FILE SPOIL]
// e.g. reliability-fixtures /tmp/run data zentrova.xm cut
#include <SDL.h>

#include <cstdio>
#include <string>

#include "tests/reliability/fixture_data.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: reliability-fixtures DIR PROJECT_DATA [FILE SPOIL]\n");
        return 2;
    }
    SDL_Init(0);
    std::string error;
    bool done = write_data_folder(argv[1], argv[2], error);
    if (done && argc == 5) {
        const DataFile* file = data_file_named(argv[3]);
        const auto spoil = spoil_named(argv[4]);
        if (file == nullptr || !spoil) {
            std::fprintf(stderr, "reliability-fixtures: no file %s or spoil %s\n", argv[3],
                         argv[4]);
            SDL_Quit();
            return 2;
        }
        done = spoil_file(argv[1], *file, *spoil, error);
    }
    SDL_Quit();
    if (!done) {
        std::fprintf(stderr, "reliability-fixtures: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
