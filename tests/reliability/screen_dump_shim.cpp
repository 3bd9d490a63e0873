// Preloaded into the real demo so a test sees exactly what it shows: at the flips whose numbers
// (counted from 0) SCREEN_DUMP_FLIPS lists, comma-separated, the screen is saved before it goes
// to the display as SCREEN_DUMP_DIR/flipN.png, in the capture tool's form: 8-bit RGB with each
// 5-6-5 field widened by bit replication, so the two compare pixel for pixel. A screen in any
// other pixel format is not saved; SCREEN_DUMP_DIR/flipN.error says why.
#include <SDL.h>
#include <dlfcn.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/screen_format.h"

namespace {

using Flip = int (*)(SDL_Surface*);

std::set<long> flips_to_save() {
    std::set<long> flips;
    std::istringstream list(std::getenv("SCREEN_DUMP_FLIPS") ? std::getenv("SCREEN_DUMP_FLIPS")
                                                             : "");
    std::string item;
    while (std::getline(list, item, ',')) {
        if (!item.empty()) {
            flips.insert(std::strtol(item.c_str(), nullptr, 10));
        }
    }
    return flips;
}

bool is_rgb565(const SDL_PixelFormat* format) {
    return format->BitsPerPixel == kScreenBitsPerPixel && format->Rmask == kRedMask &&
           format->Gmask == kGreenMask && format->Bmask == kBlueMask;
}

std::string save(SDL_Surface* screen, const std::string& path) {
    if (!is_rgb565(screen->format)) {
        return "the screen is not 16-bit 5-6-5";
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
        return "cannot lock the screen";
    }
    std::vector<png_byte> rgb(3 * screen->w * screen->h);
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch);
        widen_pixels(row, static_cast<std::size_t>(screen->w), &rgb[3 * y * screen->w]);
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen->w);
    image.height = static_cast<png_uint_32>(screen->h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        return std::string("cannot write ") + path + ": " + image.message;
    }
    return {};
}

}  // namespace

extern "C" int SDL_Flip(SDL_Surface* screen) {
    static const auto real = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    static const std::set<long> wanted = flips_to_save();
    static const char* const folder = std::getenv("SCREEN_DUMP_DIR");
    static long flips = 0;
    const long flip = flips++;
    if (folder != nullptr && screen != nullptr && wanted.count(flip) > 0) {
        const std::string base = std::string(folder) + "/flip" + std::to_string(flip);
        const std::string error = save(screen, base + ".png");
        if (!error.empty()) {
            std::ofstream(base + ".error") << error << "\n";
        }
    }
    return real(screen);
}
