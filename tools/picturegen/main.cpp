// zentrova-picturegen OUTDIR: draws the demo's eight pictures into OUTDIR as 5-6-5 BMP files,
// under the names the demo loads them by.
// zentrova-picturegen --icon SIZE FILE: draws the program's icon, SIZE pixels square, as a PNG.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "dither.h"
#include "pictures.h"
#include "png_icon.h"
#include "tools/common/bmp565.h"

namespace {

constexpr int kMinIconSize = 16;
constexpr int kMaxIconSize = 1024;

// Stops at the first file that can't be written and returns 1; pictures already written stay in
// the directory.
int draw_pictures(const std::string& out_dir) {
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

// Returns 2 for a size it refuses, before anything is drawn, and 1 when the PNG can't be written.
int draw_icon_file(std::string_view size_text, const std::string& path) {
    int size = 0;
    const auto [end, failure] =
        std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
    // The end check refuses trailing text such as "64px", which from_chars would otherwise read as
    // 64. Empty text and numbers too large for an int come back as a failure.
    if (failure != std::errc{} || end != size_text.data() + size_text.size() ||
        size < kMinIconSize || size > kMaxIconSize) {
        // A string_view needn't end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "zentrova-picturegen: the icon's size must be %d to %d, not '%.*s'\n",
                     kMinIconSize, kMaxIconSize, static_cast<int>(size_text.size()),
                     size_text.data());
        return 2;
    }
    // draw_icon replaces this mask with the rounded square that goes into the PNG beside the
    // canvas.
    Mask shape(size, size);
    const Canvas icon = draw_icon(size, shape);
    std::string error;
    if (!write_png_icon(path, icon, shape, error)) {
        std::fprintf(stderr, "zentrova-picturegen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is known to exist; the string_view makes this compare
    // text and not pointers.
    if (argc == 4 && argv[1] == std::string_view("--icon")) {
        return draw_icon_file(argv[2], argv[3]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR | --icon SIZE FILE\n", argv[0]);
        return 2;
    }
    return draw_pictures(argv[1]);
}
