// zentrova-composer OUT.xm: synthesises the instruments and writes the demo's music module.
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/composer/song.h"
#include "tools/composer/xm_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.xm\n", argv[0]);
        return 2;
    }
    try {
        // The whole module is built in memory before the stream opens and truncates the file, so a
        // notation error thrown here leaves an existing output as it was.
        const std::vector<uint8_t> bytes = composer::writeXm(composer::composeSong());
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open is reported here too, because the stream keeps its fail bit.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
