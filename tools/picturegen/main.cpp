// zentrova-picturegen OUTDIR: draws the demo's eight pictures into OUTDIR as 5-6-5 BMP files,
// under the names the demo loads them by.

#include <cstdio>
#include <string>

#include "dither.h"
#include "pictures.h"
#include "tools/common/bmp565.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string out_dir = argv[1];
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const auto role = static_cast<Picture>(i);
        const std::string path = out_dir + "/" + picture_file(role);
        if (!write_bmp565(path, dither_to_565(draw_picture(role)))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
